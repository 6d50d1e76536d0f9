#!/usr/bin/env python3
"""Fails on the quiet ways round the design that the compiler lets through.

  1. A saved-progress key given to the store as a string literal
     (store().getInt("..."), store.setString("...", ...), deleteKey, hasKey)
     outside common/base/saved_keys.hpp. Every key is declared there once, so a
     renamed or misspelt key cannot split one saved value in two. Tests and
     benchmarks keep their literals: they pin the names saved files hold.
  2. A header outside an internal/ folder that includes Bullet: only a
     module's internal headers name the physics library's types.
  3. An outside library included but not declared in CMake: each include
     root below maps to the find_package / pkg_check_modules name that must
     appear in CMakeLists.txt (or tests/ or bench/ CMakeLists.txt). An
     include root this table does not know fails too, so that a new library
     is added here and declared in CMake together.

Usage: tools/check-design.py [--root DIR] | --self-test
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

KEY_HEADER = "common/base/saved_keys.hpp"
OUTSIDE_KEYS = ("tests/", "bench/", "tools/", "build/")
STORE_CALL = re.compile(r"\bstore_?(?:\(\))?\s*(?:\.|->)\s*"
                        r"(?:(?:get|set)(?:Int|Float|String)|deleteKey|hasKey)\s*\(\s*\"", re.IGNORECASE)
ANGLE_INCLUDE = re.compile(r"^\s*#\s*include\s*<([^>]+)>")
BULLET = re.compile(r"^(?:Bullet\w*/|LinearMath/|bt\w+\.h$)")

# Include root (the first path part, or the file name) -> the declared package.
LIBRARIES = {
    "fmt": "fmt", "spdlog": "spdlog", "nlohmann": "nlohmann_json", "glm": "glm",
    "pugixml.hpp": "pugixml", "SDL.h": "SDL2", "SDL_ttf.h": "SDL2_ttf", "CLI": "CLI11",
    "sqlite3.h": "SQLite3", "curl": "CURL", "epoxy": "EPOXY", "stb_image.h": "STB",
    "stb_image_write.h": "STB", "BulletCollision": "BULLET", "BulletDynamics": "BULLET",
    "LinearMath": "BULLET", "btBulletDynamicsCommon.h": "BULLET", "btBulletCollisionCommon.h": "BULLET",
    "gtest": "GTest", "gmock": "GTest", "httplib.h": "HTTPLIB", "benchmark": "benchmark",
}
# The C library, POSIX and the compiler's own: no package to declare.
SYSTEM_DIRS = {"sys", "netinet", "arpa", "linux"}
SYSTEM_FILES = re.compile(r"^(?:unistd|fcntl|signal|poll|spawn|dlfcn|stdlib|netdb|grp|pwd|cxxabi|errno|"
                          r"termios|time|string|stdio|math|limits|dirent)\.h$")
DECLARED = re.compile(r"\b(?:find_package|pkg_check_modules)\s*\(\s*(\w+)")
CMAKE_FILES = ("CMakeLists.txt", "tests/CMakeLists.txt", "bench/CMakeLists.txt")


def sources(root):
    try:
        out = subprocess.run(["git", "ls-files", "--", "*.cpp", "*.hpp", "*.h"], cwd=root, check=True,
                             capture_output=True, text=True).stdout.split()
        if out:
            return out
    except (OSError, subprocess.CalledProcessError):
        pass
    found = []
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = [d for d in dirnames if d not in ("build", ".git")]
        for name in filenames:
            if name.endswith((".cpp", ".hpp", ".h")):
                found.append(os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/"))
    return sorted(found)


def code_of(line):
    """The line without a // comment that stands outside a string literal."""
    in_str, i = False, 0
    while i < len(line):
        c = line[i]
        if in_str:
            if c == "\\":
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
        elif line.startswith("//", i):
            return line[:i]
        i += 1
    return line


def check(root):
    declared = set()
    for name in CMAKE_FILES:
        path = os.path.join(root, name)
        if os.path.isfile(path):
            declared |= set(DECLARED.findall(open(path, encoding="utf-8").read()))
    faults = []
    for name in sources(root):
        path = os.path.join(root, name)
        if not os.path.isfile(path):
            continue
        header = name.endswith((".hpp", ".h"))
        internal = "/internal/" in "/" + name
        for number, raw in enumerate(open(path, encoding="utf-8", errors="replace").read().splitlines(), 1):
            where = f"{name}:{number}"
            line = code_of(raw)
            if name != KEY_HEADER and not name.startswith(OUTSIDE_KEYS) and STORE_CALL.search(line):
                faults.append(f"{where}: a store key given as a literal; name it through {KEY_HEADER}")
            match = ANGLE_INCLUDE.match(line)
            if not match:
                continue
            included = match.group(1)
            if header and not internal and BULLET.match(included):
                faults.append(f"{where}: <{included}> in a header outside internal/")
            if "/" not in included and "." not in included:
                continue  # the C++ standard library
            top = included.split("/")[0]
            if top in SYSTEM_DIRS or SYSTEM_FILES.match(included):
                continue
            package = LIBRARIES.get(top)
            if package is None:
                faults.append(f"{where}: <{included}> is from a library tools/check-design.py does not know; "
                              "declare it in CMake and add it to the table there")
            elif package not in declared:
                faults.append(f"{where}: <{included}> needs {package} declared in CMake (find_package)")
    return faults


def self_test():
    cases = [
        ("a literal key", "game/x.cpp", 'int v = engine().store().getInt("SelectedMode");\n', 1),
        ("a key from the header", "game/x.cpp", "int v = engine().store().getInt(keys::SelectedMode);\n", 0),
        ("a literal in a comment", "game/x.cpp", '// store().setInt("SelectedMode", 1)\n', 0),
        ("a material parameter", "game/x.cpp", 'm->setFloat("_Stars", 1.0f);\n', 0),
        ("a test's literal", "tests/x_test.cpp", 'store.setInt("SelectedMode", 1);\n', 0),
        ("Bullet in a public header", "engine/physics/shape.hpp", "#include <LinearMath/btVector3.h>\n", 1),
        ("Bullet in an internal header", "engine/physics/internal/shape.hpp",
         "#include <LinearMath/btVector3.h>\n", 0),
        ("Bullet in a source", "engine/physics/shape.cpp", "#include <btBulletDynamicsCommon.h>\n", 0),
        ("an undeclared library", "engine/base/x.cpp", "#include <fmt/format.h>\n", 1),
        ("an unknown library", "engine/base/x.cpp", "#include <zlib/zlib.h>\n", 1),
        ("a declared library and the system", "engine/base/x.cpp",
         "#include <spdlog/spdlog.h>\n#include <sys/stat.h>\n#include <unistd.h>\n#include <vector>\n", 0),
    ]
    failed = 0
    for what, name, text, expected in cases:
        root = tempfile.mkdtemp()
        try:
            with open(os.path.join(root, "CMakeLists.txt"), "w") as f:
                f.write("find_package(spdlog CONFIG REQUIRED)\npkg_check_modules(BULLET REQUIRED bullet)\n")
            os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(text)
            got = check(root)
        finally:
            shutil.rmtree(root)
        if len(got) != expected:
            failed += 1
            print(f"self-test: {what}: expected {expected} fault(s), got {got}", file=sys.stderr)
    print(f"check-design self-test: {len(cases) - failed} of {len(cases)} cases pass")
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    if args.self_test:
        return self_test()
    faults = check(args.root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"check-design: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
