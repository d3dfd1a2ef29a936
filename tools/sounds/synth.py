#!/usr/bin/env python3
"""Quiz Studio's sound synthesiser: writes every effect and music loop of the
game as 16-bit mono WAV files into content/sounds/.

Everything is computed from oscillators, envelopes and a seeded noise
generator, so a re-run writes byte-identical files:

    python3 tools/sounds/synth.py            # writes content/sounds/*.wav
    python3 tools/sounds/synth.py --out DIR  # somewhere else

Only the standard library is used.
"""
import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


def note(n):
    """Frequency of a MIDI note number (69 = A4 = 440 Hz)."""
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def silence(seconds):
    return [0.0] * int(seconds * RATE)


def env_adsr(i, n, attack=0.005, decay=0.05, sustain=0.6, release=0.05):
    t = i / RATE
    length = n / RATE
    if t < attack:
        a = t / attack
    elif t < attack + decay:
        a = 1.0 - (1.0 - sustain) * (t - attack) / decay
    else:
        a = sustain
    if t > length - release:
        a *= max(0.0, (length - t) / release)
    return a


def osc(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(TAU * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "saw":
        return 2.0 * p - 1.0
    if kind == "triangle":
        return 4.0 * abs(p - 0.5) - 1.0
    raise ValueError(kind)


def tone(freq, seconds, kind="sine", gain=0.5, slide=None, vibrato=0.0, **env):
    """One voice; `slide` glides the pitch to that frequency over the note."""
    n = int(seconds * RATE)
    out = []
    phase = 0.0
    for i in range(n):
        f = freq if slide is None else freq + (slide - freq) * i / n
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * 5.5 * i / RATE)
        phase += f / RATE
        out.append(gain * osc(kind, phase) * env_adsr(i, n, **env))
    return out


def noise(seconds, gain=0.3, seed=1, lowpass=0.3, **env):
    rnd = random.Random(seed)
    n = int(seconds * RATE)
    out = []
    y = 0.0
    for i in range(n):
        y += lowpass * (rnd.uniform(-1.0, 1.0) - y)
        out.append(gain * y * env_adsr(i, n, **env))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def at(track, seconds, total=None):
    """The track delayed by `seconds`."""
    out = silence(seconds) + track
    if total is not None:
        out = (out + silence(total))[: int(total * RATE)]
    return out


def seq(*parts):
    out = []
    for p in parts:
        out += p
    return out


def chord(notes, seconds, kind="sine", gain=0.2, **env):
    return mix(*[tone(note(n), seconds, kind, gain, **env) for n in notes])


def write(path, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    scale = min(1.0, 0.9 / peak)
    frames = b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s * scale)) * 32767))) for s in samples)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)


# --- effects ---------------------------------------------------------------

def buzzer(base):
    # A short two-oscillator buzz; each seat a different pitch.
    return mix(tone(base, 0.28, "square", 0.25, release=0.08),
               tone(base * 1.5, 0.28, "saw", 0.15, release=0.08))


def effects():
    fx = {}
    fx["buzzer_player"] = buzzer(note(57))
    fx["buzzer_bot1"] = buzzer(note(52))
    fx["buzzer_bot2"] = buzzer(note(62))
    fx["answer"] = tone(note(76), 0.09, "triangle", 0.5, slide=note(81), release=0.04)
    fx["right"] = seq(tone(note(72), 0.1, "triangle", 0.45), tone(note(76), 0.1, "triangle", 0.45),
                      tone(note(79), 0.3, "triangle", 0.5, release=0.2))
    fx["wrong"] = mix(tone(note(45), 0.45, "saw", 0.3, slide=note(40), release=0.15),
                      tone(note(46), 0.45, "square", 0.15, slide=note(41), release=0.15))
    fx["key"] = mix(noise(0.035, 0.5, seed=3, lowpass=0.6, decay=0.02, sustain=0.2, release=0.01),
                    tone(note(88), 0.03, "sine", 0.2, release=0.01))
    fx["coin"] = seq(tone(note(83), 0.05, "square", 0.2, release=0.01),
                     tone(note(88), 0.12, "square", 0.2, release=0.08))
    fx["level_up"] = seq(*[tone(note(n), 0.09, "square", 0.22, release=0.03) for n in (60, 64, 67, 72, 76, 79)],
                         tone(note(84), 0.35, "square", 0.22, release=0.25))
    fx["rank_up"] = seq(tone(note(67), 0.12, "triangle", 0.4), tone(note(74), 0.12, "triangle", 0.4),
                        chord([79, 83, 86], 0.4, "triangle", 0.18, release=0.3))
    fx["win"] = seq(chord([60, 64, 67], 0.18, "square", 0.1), chord([65, 69, 72], 0.18, "square", 0.1),
                    chord([67, 71, 74], 0.18, "square", 0.1), chord([72, 76, 79, 84], 0.9, "square", 0.1, release=0.5))
    fx["lose"] = seq(tone(note(67), 0.3, "triangle", 0.4), tone(note(66), 0.3, "triangle", 0.4),
                     tone(note(65), 0.3, "triangle", 0.4), tone(note(64), 0.9, "triangle", 0.4, vibrato=0.01, release=0.5))
    fx["whoosh"] = noise(0.3, 0.6, seed=7, lowpass=0.08, attack=0.12, decay=0.05, sustain=0.8, release=0.15)
    fx["found"] = mix(tone(note(36), 0.35, "sine", 0.6, slide=note(31), release=0.2),
                      noise(0.2, 0.3, seed=11, lowpass=0.2, release=0.15))
    fx["start"] = seq(tone(note(72), 0.08, "square", 0.2), tone(note(79), 0.2, "square", 0.2, release=0.12))
    fx["select"] = tone(note(84), 0.05, "sine", 0.4, release=0.03)
    fx["tick"] = tone(note(96), 0.025, "sine", 0.25, release=0.015)
    fx["pop"] = tone(note(70), 0.07, "sine", 0.5, slide=note(82), release=0.03)
    fx["thud"] = tone(note(40), 0.18, "sine", 0.7, slide=note(33), release=0.1)
    fx["warning"] = seq(tone(note(70), 0.1, "square", 0.2), silence(0.05), tone(note(70), 0.1, "square", 0.2))
    fx["shop_hop"] = tone(note(64), 0.12, "triangle", 0.45, slide=note(76), release=0.05)
    fx["shop_unlock"] = seq(tone(note(76), 0.08, "square", 0.18), tone(note(83), 0.08, "square", 0.18),
                            chord([88, 91, 95], 0.5, "sine", 0.2, release=0.4))
    fx["chest_open"] = mix(noise(0.25, 0.4, seed=13, lowpass=0.15, release=0.1),
                           tone(note(50), 0.25, "saw", 0.15, slide=note(62), release=0.1))
    fx["chest_reward"] = seq(*[tone(note(n), 0.06, "sine", 0.35) for n in (84, 88, 91, 96)],
                             tone(note(100), 0.3, "sine", 0.35, release=0.25))
    fx["bubble_pop"] = tone(note(79), 0.06, "sine", 0.5, slide=note(96), release=0.03)
    fx["bubble_spawn"] = tone(note(67), 0.2, "sine", 0.3, slide=note(74), vibrato=0.02, release=0.1)
    return fx


# --- music loops -----------------------------------------------------------

def title_tune():
    # 8 bars of a bright show tune at 120 bpm: bass, chords on the off-beats
    # and a melody, ending where it starts so that it loops.
    beat = 0.5
    prog = [(48, [60, 64, 67]), (45, [57, 60, 64]), (41, [57, 60, 65]), (43, [59, 62, 67])] * 2
    melody = [72, 74, 76, 79, 76, 74, 72, None, 69, 72, 76, 74, 72, 69, 67, None,
              65, 69, 72, 77, 76, 74, 72, None, 67, 71, 74, 79, 77, 74, 71, None]
    total = len(prog) * 4 * beat
    parts = []
    for bar, (bass, ch) in enumerate(prog):
        t0 = bar * 4 * beat
        for b in range(4):
            parts.append(at(tone(note(bass if b % 2 == 0 else bass + 7), beat * 0.9, "triangle", 0.35,
                                 release=0.05), t0 + b * beat, total))
            if b % 2 == 1:
                parts.append(at(chord(ch, beat * 0.5, "square", 0.05, release=0.05), t0 + b * beat, total))
    for i, n in enumerate(melody):
        if n is not None:
            parts.append(at(tone(note(n), beat * 0.95, "square", 0.12, vibrato=0.004, release=0.08),
                            i * beat, total))
    return mix(*parts)


def studio_bed():
    # A calm pulse under the questions: soft pad chords, a ticking hi-hat,
    # 16 beats at 100 bpm.
    beat = 0.6
    prog = [[57, 60, 64], [53, 57, 60], [55, 59, 62], [52, 55, 59]]
    total = len(prog) * 4 * beat
    parts = []
    for bar, ch in enumerate(prog):
        t0 = bar * 4 * beat
        parts.append(at(chord(ch, 4 * beat, "sine", 0.12, attack=0.3, decay=0.3, sustain=0.8, release=0.4), t0, total))
        parts.append(at(tone(note(ch[0] - 12), 4 * beat, "triangle", 0.2, attack=0.05, release=0.3), t0, total))
        for b in range(8):
            parts.append(at(noise(0.04, 0.12, seed=100 + bar * 8 + b, lowpass=0.9, decay=0.02, sustain=0.1,
                                  release=0.01), t0 + b * beat / 2, total))
    return mix(*parts)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(root, "content", "sounds"))
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    sounds = effects()
    sounds["music_title"] = title_tune()
    sounds["music_studio"] = studio_bed()
    for name, samples in sorted(sounds.items()):
        write(os.path.join(args.out, name + ".wav"), samples)
        print(f"{name}.wav  {len(samples) / RATE:.2f} s")


if __name__ == "__main__":
    main()
