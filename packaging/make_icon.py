#!/usr/bin/env python3
"""Draws the game's icon: the player's podium with its red buzzer in front of
the Candy set, in the colours the studio uses (content/studio.json), as an
SVG; then renders it with rsvg-convert at every size the icon theme expects.

    packaging/make_icon.py CONTENT_DIR OUT_DIR

writes OUT_DIR/scalable/quizstudio.svg and OUT_DIR/NxN/quizstudio.png."""
import json
import subprocess
import sys
from pathlib import Path

SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


def studio_colours(content):
    studio = json.loads((Path(content) / "studio.json").read_text(encoding="utf-8"))
    candy = next(s for s in studio["sets"] if s["name"] == "Candy")
    podium = studio["podiums"]["player"]
    return {
        "backdrop": candy["backdrop"], "stage": candy["stage"], "dots": candy["accent"],
        "floor": studio["room"]["floor"],
        "body": podium["body"], "trim": podium["trim"], "cap": podium["cap"], "border": podium["border"],
        "screen": studio["screen"]["frame"], "press": studio["screen"]["colorPress"],
    }


def svg(c):
    # A 256-unit square; the shapes stay large so that 16 px still reads.
    dots = "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="{c["dots"]}"/>'
                   for y in (40, 84) for x in range(36 if y == 40 else 58, 240, 44))
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs><clipPath id="tile"><rect x="8" y="8" width="240" height="240" rx="48"/></clipPath></defs>
  <g clip-path="url(#tile)">
    <rect x="0" y="0" width="256" height="256" fill="{c["backdrop"]}"/>
    {dots}
    <rect x="0" y="150" width="256" height="106" fill="{c["floor"]}"/>
    <ellipse cx="128" cy="214" rx="150" ry="34" fill="{c["stage"]}"/>
  </g>
  <rect x="62" y="120" width="132" height="104" rx="10" fill="{c["body"]}" stroke="{c["border"]}" stroke-width="6"/>
  <rect x="54" y="104" width="148" height="26" rx="8" fill="{c["trim"]}" stroke="{c["border"]}" stroke-width="6"/>
  <rect x="86" y="146" width="84" height="40" rx="6" fill="{c["screen"]}"/>
  <text x="128" y="180" font-family="DejaVu Sans" font-weight="bold" font-size="38" text-anchor="middle"
        fill="{c["press"]}">?</text>
  <circle cx="96" cy="206" r="5" fill="{c["trim"]}"/><circle cx="128" cy="206" r="5" fill="{c["trim"]}"/>
  <circle cx="160" cy="206" r="5" fill="{c["trim"]}"/>
  <ellipse cx="128" cy="104" rx="44" ry="12" fill="{c["border"]}"/>
  <path d="M88 102 Q88 66 128 66 Q168 66 168 102 Z" fill="{c["cap"]}" stroke="{c["border"]}" stroke-width="6"/>
  <ellipse cx="114" cy="80" rx="12" ry="6" fill="#FFFFFF" opacity="0.55"/>
</svg>
'''


def main():
    content, out = Path(sys.argv[1]), Path(sys.argv[2])
    (out / "scalable").mkdir(parents=True, exist_ok=True)
    source = out / "scalable" / "quizstudio.svg"
    source.write_text(svg(studio_colours(content)), encoding="utf-8")
    for n in SIZES:
        folder = out / f"{n}x{n}"
        folder.mkdir(exist_ok=True)
        subprocess.run(["rsvg-convert", "-w", str(n), "-h", str(n), "-o", str(folder / "quizstudio.png"),
                        str(source)], check=True)


if __name__ == "__main__":
    main()
