#!/usr/bin/env python3
"""The native scripted match's figures (quizstudio_bench's JSON on stdin) as
the lines bench/web/run.sh prints beside the browser's."""
import json
import sys

for b in json.load(sys.stdin)["benchmarks"]:
    w, h = (part.split(":")[1] for part in b["name"].split("/")[1:3])
    print(f"- native, same run, scripted match {w} x {h}: median {b['median_ms']:.2f} ms, "
          f"p99 {b['p99_ms']:.2f} ms, bare loop {b['bare_median_ms']:.2f} ms ({int(b['frames'])} frames)")
