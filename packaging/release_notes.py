#!/usr/bin/env python3
"""Turns CHANGELOG.md (Keep a Changelog) into the forms the package needs:

    packaging/release_notes.py debian CHANGELOG.md MAINTAINER OUT
    packaging/release_notes.py appstream CHANGELOG.md > releases.xml
    packaging/release_notes.py metainfo CHANGELOG.md TEMPLATE OUT

"debian" writes a Debian changelog (one entry per released version, newest
first), "appstream" the <releases> element of the AppStream metainfo,
"metainfo" the metainfo file from a template whose line %RELEASES% it
replaces with that element. The
Unreleased section is left out of both. Exits non-zero, naming the line, on a
version heading it cannot read, so that a release never ships a broken
history."""
import datetime
import html
import re
import sys
import textwrap

HEADING = re.compile(r"^## \[([^\]]+)\](?: - (\d{4}-\d{2}-\d{2}))?\s*$")


def releases(path):
    """[(version, date, intro paragraphs, bullet items)] in file order."""
    out, current, para, item = [], None, [], None
    lines = open(path, encoding="utf-8").read().splitlines() + [""]
    for n, line in enumerate(lines, 1):
        if line.startswith("## "):
            m = HEADING.match(line)
            if not m:
                sys.exit(f"{path}:{n}: a version heading reads '## [x.y.z] - YYYY-MM-DD'")
            version, date = m.groups()
            if version != "Unreleased" and not date:
                sys.exit(f"{path}:{n}: version {version} has no date")
            current = None if version == "Unreleased" else (version, date, [], [])
            if current:
                out.append(current)
            para, item = [], None
            continue
        if current is None or line.startswith("### ") or line.startswith("#"):
            continue
        if line.startswith("- "):
            item = [line[2:].strip()]
            current[3].append(item)
        elif line.startswith("  ") and item is not None:
            item.append(line.strip())
        elif line.strip():
            para.append(line.strip())
        else:
            if para:
                current[2].append(" ".join(para))
            para, item = [], None
    return [(v, d, intro, [" ".join(i) for i in items]) for v, d, intro, items in out]


def plain(text):
    return re.sub(r"\*\*|`", "", text)


def debian(path, maintainer, out):
    parts = []
    for version, date, intro, items in releases(path):
        when = datetime.datetime.strptime(date, "%Y-%m-%d").replace(hour=12, tzinfo=datetime.timezone.utc)
        body = [textwrap.fill(plain(t), 78, initial_indent="  * ", subsequent_indent="    ")
                for t in intro + items]
        parts.append(f"quizstudio ({version}) unstable; urgency=medium\n\n" + "\n".join(body) +
                     f"\n\n -- {maintainer}  {when.strftime('%a, %d %b %Y %H:%M:%S +0000')}\n")
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


def appstream(path, print=print):
    print("  <releases>")
    for version, date, intro, items in releases(path):
        print(f'    <release version="{version}" date="{date}">')
        print("      <description>")
        for t in intro:
            print(f"        <p>{html.escape(plain(t), quote=False)}</p>")
        if items:
            print("        <ul>")
            for t in items:
                print(f"          <li>{html.escape(plain(t), quote=False)}</li>")
            print("        </ul>")
        print("      </description>")
        print("    </release>")
    print("  </releases>")


def metainfo(path, template, out):
    lines = []
    appstream(path, print=lines.append)
    text = open(template, encoding="utf-8").read()
    if "%RELEASES%\n" not in text:
        sys.exit(f"{template}: no line %RELEASES% for the releases")
    with open(out, "w", encoding="utf-8") as f:
        f.write(text.replace("%RELEASES%\n", "".join(line + "\n" for line in lines)))


if __name__ == "__main__":
    if len(sys.argv) >= 5 and sys.argv[1] == "metainfo":
        metainfo(sys.argv[2], sys.argv[3], sys.argv[4])
    elif len(sys.argv) >= 3 and sys.argv[1] == "appstream":
        appstream(sys.argv[2])
    elif len(sys.argv) >= 5 and sys.argv[1] == "debian":
        debian(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
