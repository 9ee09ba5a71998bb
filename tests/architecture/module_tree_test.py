#!/usr/bin/env python3
"""The module tree holds: every library of src/ links only libraries of its own module or of
modules below it, every source file includes only from those, only the platform module touches
the operating system's process and file calls, and there is one byte reader. Inside the frame no
two files include each other, however indirectly, and only the frame's state change sets the game
state.

Usage: module_tree_test.py MODULE_TREE_JSON SOURCE_ROOT
       module_tree_test.py --self-test      (the checks find the faults they look for)
"""
import json
import re
import sys
import tempfile
import unittest
from pathlib import Path

SOURCE_SUFFIXES = {".c", ".cpp", ".h", ".inc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
# What only src/platform/ may do: the POSIX and Windows process and file headers and calls.
SYSTEM_HEADERS = {"unistd.h", "windows.h", "shellapi.h"}
# The score server is no part of the game and runs on POSIX only: its tests and its load client
# speak to it on raw sockets and start its database as a process.
SCORE_SERVER_SIDE = ("tests/server/", "bench/submission_load.cpp")
SYSTEM_CALLS = re.compile(r"\b(fork|vfork|execl|execlp|execle|execv|execvp|execvpe|posix_spawnp?|ShellExecute[AW]?)\s*\(")


def reachable(tree, module):
    """The modules below module, following the tree's edges."""
    seen, stack = set(), list(tree.get(module, []))
    while stack:
        below = stack.pop()
        if below not in seen:
            seen.add(below)
            stack.extend(tree.get(below, []))
    return seen


def module_of(path, root, modules):
    """The module of a path under root/src: the longest module folder that holds it."""
    relative = path.relative_to(root / "src").as_posix()
    best = None
    for module in modules:
        if relative == module or relative.startswith(module + "/"):
            if best is None or len(module) > len(best):
                best = module
    return best


def included_module(name, modules):
    best = None
    for module in modules:
        if name.startswith(module + "/") and (best is None or len(module) > len(best)):
            best = module
    return best


def link_faults(description):
    tree, externals, targets = description["tree"], description["externals"], description["targets"]
    module_of_target = {name: target["module"] for name, target in targets.items()}
    guarded = {}
    for module, libraries in externals.items():
        for library in libraries:
            guarded.setdefault(library, []).append(module)
    faults = []
    for name, target in sorted(targets.items()):
        module = target["module"]
        if module not in tree:
            faults.append(f"{name}: its folder src/{module} is not a module of the tree")
            continue
        allowed = reachable(tree, module) | {module}
        for link in target["links"]:
            if link in module_of_target:
                other = module_of_target[link]
                if other not in allowed:
                    faults.append(f"{name} ({module}) links {link} ({other}), which is not below it")
            elif link in guarded and module not in guarded[link]:
                faults.append(f"{name} ({module}) links {link}, which only {' and '.join(guarded[link])} may link")
    return faults


def source_files(root):
    for folder in ("src", "tests", "bench"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in SOURCE_SUFFIXES and path.is_file():
                yield path


# A module includes an SDL header only when it may link SDL itself.
SDL_HEADER = re.compile(r"SDL[0-9]?(_[a-z]+)?\.h$|SDL2/")


def include_faults(description, root):
    tree = description["tree"]
    modules = list(tree)
    with_sdl = {module for module, libraries in description.get("externals", {}).items()
                if "SDL2::SDL2" in libraries}
    faults = []
    for path in source_files(root):
        if path.parts[len(root.parts)] != "src":
            continue
        module = module_of(path, root, modules)
        shown = path.relative_to(root).as_posix()
        if module is None:
            faults.append(f"{shown}: not inside a module of the tree")
            continue
        allowed = reachable(tree, module) | {module}
        for kind, name in INCLUDE.findall(path.read_text(errors="replace")):
            if kind == "<" and SDL_HEADER.match(name) and module not in with_sdl:
                faults.append(f"{shown} ({module}) includes <{name}>, but only modules that link SDL may")
            if kind != '"':
                continue
            other = included_module(name, modules)
            if other is None:
                if not (path.parent / name).exists():
                    faults.append(f"{shown}: includes \"{name}\", which is in no module")
            elif other not in allowed:
                faults.append(f"{shown} ({module}) includes \"{name}\" from {other}, which is not below it")
    return faults


def system_faults(root):
    faults = []
    for path in source_files(root):
        shown = path.relative_to(root).as_posix()
        if shown.startswith("src/platform/") or shown.startswith(SCORE_SERVER_SIDE):
            continue
        text = path.read_text(errors="replace")
        for kind, name in INCLUDE.findall(text):
            if kind == "<" and name.lower() in SYSTEM_HEADERS:
                faults.append(f"{shown}: includes <{name}>, which only src/platform/ may")
        for line_number, line in enumerate(text.splitlines(), 1):
            code = line.split("//", 1)[0]
            for call in SYSTEM_CALLS.findall(code):
                faults.append(f"{shown}:{line_number}: calls {call}, which only src/platform/ may")
    return faults


def byte_reader_faults(root):
    classes = []
    for path in source_files(root):
        for _ in re.finditer(r"\b(class|struct)\s+TByteReader\b(?!\s*;)", path.read_text(errors="replace")):
            classes.append(path.relative_to(root).as_posix())
    if len(classes) != 1:
        return [f"{len(classes)} byte reader classes instead of one: {', '.join(classes) or 'none'}"]
    return []


# Folders under src/ whose files must not include each other in a circle.
CIRCLE_FREE = ("frame",)


def include_circle_faults(root, folder):
    """Include circles between the files of src/<folder>: a.h and a.cpp count as one unit a, and
    a unit leads to every unit of the folder whose header one of its files includes."""
    base = root / "src" / folder
    if not base.is_dir():
        return []
    leads = {}
    for path in sorted(base.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        unit = path.relative_to(base).with_suffix("").as_posix()
        targets = leads.setdefault(unit, set())
        for kind, name in INCLUDE.findall(path.read_text(errors="replace")):
            if kind == "<" and SDL_HEADER.match(name) and module not in with_sdl:
                faults.append(f"{shown} ({module}) includes <{name}>, but only modules that link SDL may")
            if kind != '"':
                continue
            if name.startswith(folder + "/"):
                target = Path(name[len(folder) + 1:])
            elif (path.parent / name).is_file():
                target = (path.parent / name).resolve().relative_to(base.resolve())
            else:
                continue
            other = target.with_suffix("").as_posix()
            if other != unit:
                targets.add(other)
    # Each circle is told once: from its first unit in name order, the shortest way back to it
    # (a unit already told on a circle starts no other).
    faults, reported = [], set()
    for start in sorted(leads):
        if start in reported:
            continue
        came_from, queue = {start: None}, [start]
        circle = None
        while queue and circle is None:
            unit = queue.pop(0)
            for other in sorted(leads.get(unit, ())):
                if other == start:
                    circle = [start]
                    while unit is not None:
                        circle.insert(0, unit)
                        unit = came_from[unit]
                    break
                if other not in came_from:
                    came_from[other] = unit
                    queue.append(other)
        if circle:
            reported.update(circle)
            faults.append(f"src/{folder}: include circle {' -> '.join(circle)}")
    return faults


# The game state is set in one place: the frame's state change (the state module defines it).
STATE_ASSIGNMENT = re.compile(r"(?<![\w.>])GameState\s*=(?!=)")
STATE_SETTERS = ("src/frame/state_change.cpp", "src/state/")


def state_assignment_faults(root):
    faults = []
    for path in source_files(root):
        shown = path.relative_to(root).as_posix()
        if not shown.startswith("src/") or shown.startswith(STATE_SETTERS):
            continue
        for line_number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            if STATE_ASSIGNMENT.search(line.split("//", 1)[0]):
                faults.append(f"{shown}:{line_number}: sets GameState, which only {STATE_SETTERS[0]} may")
    return faults


def all_faults(description, root):
    circles = [fault for folder in CIRCLE_FREE for fault in include_circle_faults(root, folder)]
    return (link_faults(description) + include_faults(description, root) + system_faults(root) +
            byte_reader_faults(root) + circles + state_assignment_faults(root))


class SelfTest(unittest.TestCase):
    """Each check, given a small tree with one fault of its kind, reports that fault."""

    TREE = {"platform": [], "bytes": [], "engine": ["platform"], "state": ["engine"], "gameplay": ["state"],
            "menus": ["state"], "frame": ["gameplay", "menus", "state"]}

    def make(self, files):
        folder = Path(tempfile.mkdtemp(prefix="module-tree-"))
        for name, text in files.items():
            (folder / name).parent.mkdir(parents=True, exist_ok=True)
            (folder / name).write_text(text)
        return folder

    def description(self, targets):
        return {"tree": self.TREE, "externals": {"engine": ["SDL2::SDL2"], "platform": ["SDL2::SDL2"]},
                "targets": targets}

    def test_links(self):
        good = {"frame": {"module": "frame", "links": ["gameplay", "platform"]},
                "gameplay": {"module": "gameplay", "links": ["state", "m"]},
                "state": {"module": "state", "links": []}, "platform": {"module": "platform", "links": []},
                "engine": {"module": "engine", "links": ["SDL2::SDL2"]},
                "platform": {"module": "platform", "links": ["SDL2::SDL2"]}}
        self.assertEqual(link_faults(self.description(good)), [])
        for name, links, expected in [("gameplay", ["frame"], "not below it"),
                                      ("gameplay", ["menus"], "not below it"),
                                      ("state", ["SDL2::SDL2"], "only engine and platform may link")]:
            bad = json.loads(json.dumps(good))
            bad.setdefault("menus", {"module": "menus", "links": []})
            bad[name]["links"] = links
            faults = link_faults(self.description(bad))
            self.assertEqual(len(faults), 1, faults)
            self.assertIn(expected, faults[0])

    def test_includes_and_system_calls(self):
        root = self.make({
            "src/gameplay/egg.cpp": '#include "state/program_state.h"\n#include "engine/engine.h"\n',
            "src/gameplay/hen.cpp": '#include "frame/main_form.h"\n',
            "src/state/picture.cpp": '#include <SDL_image.h>\n#include <SDL.h>\n',
            "src/engine/window.cpp": '#include <SDL.h>\n#include <SDL2/SDL_syswm.h>\n',
            "src/menus/menu.cpp": '#include "gameplay/game.h"\n#include <unistd.h>\n',
            "src/platform/posix.cpp": '#include <unistd.h>\nint f() { return fork(); }\n',
            "src/state/a.cpp": '// fork() in a comment is fine\nint g() { return execvp(0, 0); }\n',
            "src/bytes/byte_codec.h": "class TByteReader {};\n",
            "tests/bytes/other.h": "struct TByteReader { int x; };\n",
            "bench/sampler.c": "int main(void) { return fork(); }\n",
            "tests/tools/helper.c": "#include <unistd.h>\n",
        })
        faults = include_faults({"tree": self.TREE, "externals": {"engine": ["SDL2::SDL2"]}}, root)
        self.assertEqual(len(faults), 4, faults)
        self.assertEqual(sum("picture.cpp" in f and "SDL" in f for f in faults), 2, faults)
        self.assertTrue(any("hen.cpp" in f and "frame" in f for f in faults))
        self.assertTrue(any("menu.cpp" in f and "gameplay" in f for f in faults))
        faults = system_faults(root)
        self.assertEqual(len(faults), 4, faults)
        self.assertTrue(any("menu.cpp" in f and "unistd.h" in f for f in faults))
        self.assertTrue(any("a.cpp:2" in f and "execvp" in f for f in faults))
        self.assertTrue(any("bench/sampler.c:1" in f and "fork" in f for f in faults))
        self.assertTrue(any("tests/tools/helper.c" in f and "unistd.h" in f for f in faults))
        self.assertEqual(len(byte_reader_faults(root)), 1)

    def test_include_circles_in_the_frame(self):
        # A header and its source are one unit; a circle counts however long, and is told once.
        root = self.make({
            "src/frame/main_form.h": "#pragma once\n",
            "src/frame/main_form.cpp": '#include "frame/main_form.h"\n#include "frame/questions.h"\n',
            "src/frame/questions.h": '#include "state/program_state.h"\n',
            "src/frame/questions.cpp": '#include "frame/questions.h"\n#include "frame/exit_flow.h"\n',
            "src/frame/exit_flow.cpp": '#include "main_form.h"\n',
            "src/frame/loop.cpp": '#include "frame/main_form.h"\n#include "frame/questions.h"\n',
            "src/frame/music.h": '#include "frame/music.h"\n',
            "src/menus/a.h": '#include "menus/b.h"\n',
            "src/menus/b.h": '#include "menus/a.h"\n',
        })
        faults = include_circle_faults(root, "frame")
        self.assertEqual(faults, ["src/frame: include circle exit_flow -> main_form -> questions -> exit_flow"])
        (root / "src/frame/exit_flow.cpp").write_text('#include "frame/exit_flow.h"\n')
        self.assertEqual(include_circle_faults(root, "frame"), [])

    def test_only_the_state_change_sets_the_game_state(self):
        root = self.make({
            "src/frame/state_change.cpp": "void ChangeState(TGameState s) { GameState = s; }\n",
            "src/state/program_state.cpp": "TGameState GameState = gsNone;\n",
            "src/frame/flow.cpp": "if (GameState == gsPlaying) x = GameState;\n// GameState = gsPaused;\n",
            "src/menus/menu.cpp": "void f() {\n    GameState=gsOptions;\n}\n",
            "tests/menus/menu_test.cpp": "GameState = gsOptions;\n",
        })
        self.assertEqual(state_assignment_faults(root),
                         ["src/menus/menu.cpp:2: sets GameState, which only src/frame/state_change.cpp may"])


def main():
    if sys.argv[1:] == ["--self-test"]:
        unittest.main(argv=[sys.argv[0]])
        return
    description = json.loads(Path(sys.argv[1]).read_text())
    root = Path(sys.argv[2]).resolve()
    faults = all_faults(description, root)
    for fault in faults:
        print(fault)
    libraries = sum(1 for t in description["targets"].values() if t["type"].endswith("LIBRARY"))
    print(f"{len(description['targets'])} targets ({libraries} libraries) and "
          f"{sum(1 for _ in source_files(root))} source files checked: {len(faults)} faults")
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
