#!/usr/bin/env python3
"""Merges the JSON files of several benchmark programs into one."""
import json
import sys

out, inputs = sys.argv[1], sys.argv[2:]
merged = {"context": None, "benchmarks": []}
for path in inputs:
    with open(path) as f:
        data = json.load(f)
    merged["context"] = merged["context"] or data.get("context")
    merged["benchmarks"].extend(data.get("benchmarks", []))
with open(out, "w") as f:
    json.dump(merged, f, indent=1)
print(f"{len(merged['benchmarks'])} results written to {out}")
