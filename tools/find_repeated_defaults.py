#!/usr/bin/env python3
"""Lists Content lookups in assembly/ whose literal default repeats the value the
content file holds, so that each designer value keeps one home: the file.

    tools/find_repeated_defaults.py [--all]

--all also lists literal defaults of keys the file lacks (the code is then
their only home). Only lookups with a literal file and key are seen."""
import json, re, sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CALL = re.compile(r'\.(Int|Float|Bool|String|Vec2|Vec3|Color)\(\s*"(\w+)"\s*,\s*"([^"]+)"\s*,')
NUM = r'-?\d+(?:\.\d*)?(?:[eE]-?\d+)?f?'


def argument(text, i):
    """The next argument from text[i:], up to its comma or closing parenthesis."""
    depth, j = 0, i
    while j < len(text):
        ch = text[j]
        if ch in '({[':
            depth += 1
        elif ch in ')}]':
            if depth == 0:
                break
            depth -= 1
        elif ch == ',' and depth == 0:
            break
        elif ch == '"':
            j = text.index('"', j + 1)
        j += 1
    return text[i:j].strip()


def literal(arg):
    """The default as a Python value, or None when it is not a literal."""
    if re.fullmatch(r'"[^"]*"', arg):
        return arg[1:-1]
    if arg in ('true', 'false'):
        return arg == 'true'
    if re.fullmatch(NUM, arg):
        return float(arg.rstrip('f'))
    m = re.fullmatch(r'(?:glm::vec\d)?[({]\s*(.*?)\s*[)}]', arg, re.S)
    if m:
        parts = [p.strip() for p in m.group(1).split(',')] if m.group(1) else []
        if all(re.fullmatch(NUM, p) for p in parts):
            return [float(p.rstrip('f')) for p in parts]
    return None


def file_value(files, stem, path):
    v = files.get(stem)
    for part in path.split('/'):
        if not isinstance(v, dict) or part not in v:
            return KeyError
        v = v[part]
    return v


def as_color(v):
    if isinstance(v, str) and v.startswith('#'):
        b = [int(v[k:k + 2], 16) / 255 for k in range(1, len(v), 2)]
        return b + [1.0] * (4 - len(b))
    if isinstance(v, list):
        return [float(x) for x in v] + [1.0] * (4 - len(v))
    return v


def same(kind, default, value):
    if kind == 'Color':
        if not isinstance(default, list) or not default:
            return False
        d, v = default, as_color(value)
        if len(d) == 1:
            d = d * 4
        return isinstance(v, list) and len(v) == len(d) and all(abs(a - b) < 0.6 / 255 for a, b in zip(d, v))
    if isinstance(default, list):
        if kind in ('Vec2', 'Vec3') and len(default) == 1:
            default = default * (2 if kind == 'Vec2' else 3)
        if not default:
            default = [0.0] * (2 if kind == 'Vec2' else 3)
        return isinstance(value, list) and len(value) == len(default) and all(
            isinstance(x, (int, float)) and abs(x - d) < 1e-6 for x, d in zip(value, default))
    if isinstance(default, bool) or isinstance(value, bool):
        return default is value
    if isinstance(default, float):
        return isinstance(value, (int, float)) and abs(value - default) < 1e-6
    return default == value


def main():
    show_all = '--all' in sys.argv
    files = {p.stem: json.loads(p.read_text()) for p in (ROOT / 'content').glob('*.json')}
    for src in sorted((ROOT / 'assembly').rglob('*.cpp')):
        text = src.read_text()
        for m in CALL.finditer(text):
            kind, stem, path = m.groups()
            arg = argument(text, m.end())
            default = literal(arg)
            if default is None:
                continue
            line = text.count('\n', 0, m.start()) + 1
            value = file_value(files, stem, path)
            if value is KeyError:
                if show_all:
                    print(f'{src.relative_to(ROOT)}:{line}: {stem}.json has no {path}; code default {arg}')
            elif same(kind, default, value):
                print(f'{src.relative_to(ROOT)}:{line}: {stem}.json {path} = {json.dumps(value)} repeats {arg}')


if __name__ == '__main__':
    main()
