#!/usr/bin/env python3
"""The native figures of the scenes the browser benchmark also plays (the
scripted match, the league globe, the shop visit: quizstudio_bench's JSON on
stdin) as the lines bench/web/run.sh prints beside the browser's."""
import json
import sys

SCENES = {"BM_ScriptedMatchFrames": "scripted match", "BM_LeagueGlobeDraggedAndSpinning": "league globe",
          "BM_ShopFrames": "shop visit"}

for b in json.load(sys.stdin)["benchmarks"]:
    parts = b["name"].split("/")
    w, h = (part.split(":")[1] for part in parts[1:3])
    print(f"- native, same run, {SCENES.get(parts[0], parts[0])} {w} x {h}: median {b['median_ms']:.2f} ms, "
          f"p99 {b['p99_ms']:.2f} ms, bare loop {b['bare_median_ms']:.2f} ms ({int(b['frames'])} frames)")
