#!/usr/bin/env python3
"""Fails when a source file includes one from a higher layer, or a pure layer includes Qt.

The layers, lowest first: facts/ <- numbers/ <- calculators/ and quickcalc/ <- platform/ <-
mainwindow/ and quickcalcwindow/ <- app/. A file may include its own layer and any below. Every
folder is one layer, wholly plain C++ (those below platform/) or wholly on Qt.

A file and its header count as one unit; in platform/ no units include each other in a circle
(the window includes the controls, never the other way round).

    check_layers.py [ROOT]      checks the tree at ROOT (default: this checkout)
    check_layers.py --self-test checks that a tree with wrong arrows is refused
"""

import pathlib
import re
import sys
import tempfile

# Rank of each layer; a file may include only headers of the same rank or lower.
RANKS = {
    "facts": 0,
    "numbers": 1,
    "calculators": 2,
    "quickcalc": 2,
    "platform": 3,
    "mainwindow": 4,
    "quickcalcwindow": 4,
    "app": 5,
}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)


def rank(path):
    top = path.split("/", 1)[0]
    return RANKS.get(top)


def violations(root):
    found = []
    for layer in RANKS:
        for source in sorted((root / layer).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            name = source.relative_to(root).as_posix()
            own = rank(name)
            text = source.read_text(encoding="utf-8")
            for kind, header in INCLUDE.findall(text):
                if kind == "<":
                    if own < RANKS["platform"] and re.match(r"Q[A-Za-z]*(/|$)", header):
                        found.append(f"{name}: pure C++ includes Qt <{header}>")
                    continue
                target = rank(header)
                if target is not None and target > own:
                    found.append(f"{name}: includes {header}, a higher layer")
    return found


# Folders whose units may not include each other in a circle.
ACYCLIC = ["platform"]


def circles(root):
    found = []
    for folder in ACYCLIC:
        edges = {}
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in (".h", ".cpp"):
                continue
            unit = source.relative_to(root).with_suffix("").as_posix()
            for kind, header in INCLUDE.findall(source.read_text(encoding="utf-8")):
                target = header.rsplit(".", 1)[0]
                if kind == '"' and target != unit and target.startswith(folder + "/"):
                    edges.setdefault(unit, set()).add(target)
        state = {}  # 1 while on the path, 2 once done

        def walk(unit, path):
            state[unit] = 1
            path.append(unit)
            for nxt in sorted(edges.get(unit, ())):
                if state.get(nxt) == 1:
                    found.append("include circle: " + " -> ".join(path[path.index(nxt) :] + [nxt]))
                elif nxt not in state:
                    walk(nxt, path)
            path.pop()
            state[unit] = 2

        for unit in sorted(edges):
            if unit not in state:
                walk(unit, [])
    return found


def self_test():
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        files = {
            "facts/f.h": '#include "numbers/n.h"\n',
            "numbers/n.h": "#include <string>\n",
            "calculators/c.h": '#include "numbers/n.h"\n#include "platform/w.h"\n',
            "calculators/q.cpp": "#include <QString>\n",
            "quickcalc/engine.cpp": '#include "quickcalcwindow/quickcalcwindow.h"\n',
            "quickcalc/view.cpp": '#include "facts/f.h"\n#include <QWidget>\n',
            "platform/w.h": '#include "calculators/c.h"\n#include "app/pictures.h"\n',
            "platform/w.cpp": '#include "platform/w.h"\n#include "platform/x.h"\n',
            "platform/x.cpp": '#include "platform/w.h"\n',
            "mainwindow/m.cpp": '#include "quickcalcwindow/q.h"\n#include "app/a.h"\n',
            "app/a.h": '#include "mainwindow/m.h"\n',
        }
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        expected = [
            "facts/f.h: includes numbers/n.h, a higher layer",
            "calculators/c.h: includes platform/w.h, a higher layer",
            "calculators/q.cpp: pure C++ includes Qt <QString>",
            "platform/w.h: includes app/pictures.h, a higher layer",
            "mainwindow/m.cpp: includes app/a.h, a higher layer",
            "quickcalc/engine.cpp: includes quickcalcwindow/quickcalcwindow.h, a higher layer",
            "quickcalc/view.cpp: pure C++ includes Qt <QWidget>",
            "include circle: platform/w -> platform/x -> platform/w",
        ]
        got = violations(root) + circles(root)
        if sorted(got) != sorted(expected):
            print("self-test: expected", expected, "got", got, sep="\n")
            return 1
    print("self-test passed")
    return 0


def main():
    if sys.argv[1:] == ["--self-test"]:
        return self_test()
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
    found = violations(root) + circles(root)
    for line in found:
        print(line)
    if found:
        return 1
    print("no include points up a layer or goes round a circle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
