#!/usr/bin/env python3
"""Checks the include graph of the source tree against the module graph.

The module graph is written once, in the top CMakeLists.txt, as the
offroad_module(...) and offroad_program(...) lines that make the build
targets. Every source file belongs to the module of the deepest folder that
has a line there. The check fails, with one message per
fault, when:

  1. a file includes a header of a module that its own module cannot see.
     A module sees itself, the modules on its line (PUBLIC or PRIVATE) and
     whatever those pass on PUBLIC, transitively: exactly the include folders
     CMake would hand it if every target had its own;
  2. a header of another module's internal/ folder is included by a module
     that the owner does not name under INTERNAL_USERS;
  3. a header that another module includes (directly or through other
     headers of its module) includes a module that its own module lists only
     PRIVATE: users of the header could not see it, so that dependency must
     be PUBLIC;
  4. the written graph has a cycle: no two folders depend on each other,
     directly or round a longer loop, so the graph reads top-down. An
     offroad_mutual(...) line, which once let a pair of game folders do so,
     is refused as well;
  5. a module lists another module that none of its files includes (only
     modules without source files yet may list dependencies ahead of use);
  6. a folder holds sources but belongs to no module.

Tests (tests/), benchmarks (bench/) and tools are outside the check: each
test program links only the modules it tests, so the linker checks them.

Usage: tools/check-modules.py [--root DIR] [--graph] | --self-test
  --graph prints each module's dependencies as the graph has them.
"""
import argparse
import os
import re
import shutil
import sys
import tempfile

SOURCE_EXTENSIONS = ('.cpp', '.hpp', '.h', '.inl')
# Folders outside the module graph.
OUTSIDE = ('tests', 'bench', 'tools', 'assets', 'docs', 'build', '.git', '.ci')
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class Module:
    def __init__(self, folder, line, program=None):
        self.folder = folder
        self.line = line
        self.program = program  # executable name, or None for a library
        self.public = []
        self.private = []
        self.internal_users = []

    @property
    def deps(self):
        return self.public + self.private


def strip_comments(text):
    """Removes CMake line comments, keeping quoted strings and line numbers."""
    out = []
    for line in text.split('\n'):
        result, quoted = [], False
        for ch in line:
            if ch == '"':
                quoted = not quoted
            if ch == '#' and not quoted:
                break
            result.append(ch)
        out.append(''.join(result))
    return '\n'.join(out)


def parse_graph(cmake_path):
    """Reads the offroad_module / offroad_program calls (and refuses offroad_mutual)."""
    text = strip_comments(open(cmake_path, encoding='utf-8').read())
    modules, errors = {}, []
    calls = re.compile(r'^[ \t]*(offroad_module|offroad_program|offroad_mutual)\s*\(([^)]*)\)', re.M)
    for call in calls.finditer(text):
        kind, body = call.group(1), call.group(2)
        line = text.count('\n', 0, call.start()) + 1
        where = f'{os.path.basename(cmake_path)}:{line}'
        tokens = re.findall(r'"[^"]*"|[^\s"]+', body)
        if kind == 'offroad_mutual':
            words = ' '.join(t for t in tokens if not t.startswith('"'))
            errors.append(f'{where}: offroad_mutual({words}): no two folders may depend on each other; break the '
                          f'pair (an interface in common/ that the upper side implements, or content/ wiring the '
                          f'two) and remove the line')
            continue
        if kind == 'offroad_program':
            if len(tokens) < 2:
                errors.append(f'{where}: offroad_program needs a name and a folder')
                continue
            module = Module(tokens[1], where, program=tokens[0])
            rest = tokens[2:]
        else:
            if not tokens:
                errors.append(f'{where}: offroad_module needs a folder')
                continue
            module = Module(tokens[0], where)
            rest = tokens[1:]
        section = None
        for token in rest:
            if token in ('PUBLIC', 'PRIVATE', 'INTERNAL_USERS'):
                section = token
            elif section is None:
                errors.append(f'{where}: "{token}" comes before PUBLIC, PRIVATE or INTERNAL_USERS')
            elif '::' in token:
                continue  # an outside library: the compiler checks those
            elif section == 'PUBLIC':
                module.public.append(token)
            elif section == 'PRIVATE':
                module.private.append(token)
            else:
                module.internal_users.append(token)
        if module.folder in modules:
            errors.append(f'{where}: {module.folder} has a second line (first at {modules[module.folder].line})')
        modules[module.folder] = module
    for m in modules.values():
        for dep in m.deps + m.internal_users:
            if dep not in modules:
                errors.append(f'{m.line}: {m.folder} names {dep}, which has no offroad_module line')
            elif modules[dep].program:
                errors.append(f'{m.line}: {m.folder} depends on the program folder {dep}')
    return modules, errors


def module_of(path, folders):
    """The deepest module folder that holds `path` (a repository-relative path)."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + '/'):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def source_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        if rel_dir == '.':
            dirnames[:] = sorted(d for d in dirnames if not d.startswith(OUTSIDE))
            continue
        dirnames.sort()
        for name in sorted(filenames):
            if name.endswith(SOURCE_EXTENSIONS):
                yield os.path.join(rel_dir, name).replace(os.sep, '/')


def public_closure(modules, start):
    """Modules reachable from `start` over PUBLIC edges, `start` excluded."""
    seen, todo = set(), list(modules[start].public)
    while todo:
        m = todo.pop()
        if m in seen or m not in modules:
            continue
        seen.add(m)
        todo.extend(modules[m].public)
    return seen


def find_cycles(modules):
    """Strongly connected parts of the written graph."""
    edges = {m: [d for d in modules[m].deps if d in modules] for m in modules}
    index, low, stack, on_stack, parts = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges[v]:
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                parts.append(part)

    for v in sorted(modules):
        if v not in index:
            visit(v)
    cycles = []
    for part in parts:
        # One cycle through the part, for the message.
        members = set(part)
        start = min(part)
        path, seen = [start], {start}
        while True:
            nxt = next((w for w in sorted(edges[path[-1]]) if w in members), None)
            if nxt is None or nxt in seen:
                if nxt is not None:
                    path = path[path.index(nxt):] + [nxt]
                break
            path.append(nxt)
            seen.add(nxt)
        cycles.append(path)
    return cycles


def check(root):
    cmake = os.path.join(root, 'CMakeLists.txt')
    modules, errors = parse_graph(cmake)
    folders = list(modules)
    files = {}  # path -> module folder
    for path in source_files(root):
        m = module_of(path, folders)
        if m is None:
            folder = os.path.dirname(path)
            msg = f'{path}: the folder {folder} holds sources but has no offroad_module line in CMakeLists.txt'
            if msg not in errors:
                errors.append(msg)
            continue
        files[path] = m

    # Includes of other modules, per file.
    includes = {}  # path -> [(line, included path, its module)]
    for path, owner in files.items():
        found = []
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as f:
            for number, text in enumerate(f, 1):
                match = INCLUDE.match(text)
                if not match:
                    continue
                target = match.group(1)
                target_module = module_of(target, folders)
                if target_module is not None:
                    found.append((number, target, target_module))
        includes[path] = found

    closures = {m: public_closure(modules, m) for m in modules}
    visible = {}
    for m, module in modules.items():
        seen = {m}
        for dep in module.deps:
            if dep in modules:
                seen.add(dep)
                seen |= closures[dep]
        visible[m] = seen

    used = {m: set() for m in modules}
    for path, found in includes.items():
        owner = files[path]
        for number, target, target_module in found:
            if target_module == owner:
                continue
            used[owner].add(target_module)
            if target_module not in visible[owner]:
                errors.append(f'{path}:{number}: includes {target}, but {owner} does not depend on '
                              f'{target_module}: add it to the {owner} line of CMakeLists.txt if the graph '
                              f'allows it, or move what both need into a module below them')
            if target.startswith(target_module + '/internal/') and \
                    owner not in modules[target_module].internal_users:
                errors.append(f'{path}:{number}: includes {target}, an internal header of {target_module}; '
                              f'use its public headers (or name {owner} under INTERNAL_USERS of {target_module})')

    # Headers that other modules read must see their includes through PUBLIC.
    exported = set()
    todo = []
    for path, found in includes.items():
        for _, target, target_module in found:
            if target_module != files[path] and target in files:
                todo.append(target)
    while todo:
        header = todo.pop()
        if header in exported:
            continue
        exported.add(header)
        for _, target, target_module in includes.get(header, []):
            if target_module == files[header] and target in files:
                todo.append(target)
    for header in sorted(exported):
        owner = files[header]
        passed_on = {owner} | closures[owner]
        for number, target, target_module in includes[header]:
            if target_module in visible[owner] and target_module not in passed_on:
                errors.append(f'{header}:{number}: includes {target}; other modules include this header, '
                              f'so {owner} must list {target_module} under PUBLIC, not PRIVATE')

    for m, module in sorted(modules.items()):
        has_sources = any(owner == m for owner in files.values())
        if not has_sources:
            continue
        for dep in module.deps:
            if dep in modules and dep not in used[m]:
                errors.append(f'{module.line}: {m} lists {dep} but none of its files includes a header of it: '
                              f'drop it')

    for cycle in find_cycles(modules):
        errors.append(f'CMakeLists.txt: cycle between folders: {" -> ".join(cycle)}. Break it: move what both '
                      f'need into a module below them (an interface in common/ that the upper side implements), '
                      f'or let content/ wire the two sides')

    count = sum(len(v) for v in includes.values())
    return errors, len(modules), len(files), count


# ---------------------------------------------------------------- self-test

SELF_TEST_CMAKE = """
offroad_module(engine/base PUBLIC spdlog::spdlog)
offroad_module(engine/core PUBLIC engine/base INTERNAL_USERS engine/testing)
offroad_module(engine/testing PRIVATE engine/core)
offroad_module(common/base)
offroad_module(game/core PUBLIC common/base engine/base PRIVATE frontend)
offroad_module(frontend PUBLIC engine/core)
offroad_module(world PRIVATE engine/core common/base)
offroad_module(ui PRIVATE world)
offroad_module(rewards PRIVATE frontend)                # no sources yet: may list ahead
offroad_program(offroad app PRIVATE game/core)
"""

SELF_TEST_FILES = {
    'engine/base/log.hpp': '',
    'engine/core/engine.hpp': '#include "engine/base/log.hpp"\n',
    'engine/core/internal/access.hpp': '#include "engine/core/engine.hpp"\n',
    'engine/testing/harness.cpp': '#include "engine/core/internal/access.hpp"\n',
    'common/base/keys.hpp': '',
    'game/core/controller.hpp': '#include "common/base/keys.hpp"\n#include "engine/base/log.hpp"\n',
    'game/core/controller.cpp': '#include "game/core/controller.hpp"\n#include "frontend/sound.hpp"\n',
    'frontend/sound.hpp': '#include "engine/core/engine.hpp"\n',
    'frontend/sound.cpp': '#include "frontend/sound.hpp"\n',
    # world sees engine/base through engine/core's PUBLIC line.
    'world/effects.cpp': '#include "engine/core/engine.hpp"\n#include "engine/base/log.hpp"\n#include "common/base/keys.hpp"\n',
    'ui/fade.cpp': '#include "world/effects.hpp"\n',
    'app/main.cpp': '#include "game/core/controller.hpp"\n',
}


def run_self_test():
    failures = []

    def expect(name, cmake_extra, files_extra, wanted):
        root = tempfile.mkdtemp(prefix='check-modules-')
        try:
            cmake = SELF_TEST_CMAKE
            for old, new in cmake_extra:
                assert old in cmake, old
                cmake = cmake.replace(old, new)
            with open(os.path.join(root, 'CMakeLists.txt'), 'w') as f:
                f.write(cmake)
            for path, text in {**SELF_TEST_FILES, **files_extra}.items():
                full = os.path.join(root, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, 'w') as f:
                    f.write(text)
            errors = check(root)[0]
        finally:
            shutil.rmtree(root)
        if wanted is None:
            if errors:
                failures.append(f'{name}: expected no fault, got {errors}')
            return
        if len(errors) != 1 or wanted not in errors[0]:
            failures.append(f'{name}: expected one fault containing "{wanted}", got {errors}')

    expect('a sound tree passes', [], {}, None)
    expect('an include outside the dependencies',
           [], {'world/sky.cpp': '#include "frontend/sound.hpp"\n'},
           'world/sky.cpp:1: includes frontend/sound.hpp, but world does not depend on frontend')
    expect('a PRIVATE dependency is not passed on',
           [], {'ui/tips.cpp': '#include "engine/core/engine.hpp"\n'},
           'but ui does not depend on engine/core')
    expect('another module\'s internal header',
           [], {'world/peek.cpp': '#include "engine/core/internal/access.hpp"\n'},
           'an internal header of engine/core')
    expect('a header others read needs its includes PUBLIC',
           [], {'world/effects.hpp': '#include "engine/core/engine.hpp"\n'},
           'world/effects.hpp:1: includes engine/core/engine.hpp; other modules include this header, so '
           'world must list engine/core under PUBLIC')
    expect('a cycle',
           [('offroad_module(world PRIVATE engine/core common/base)',
             'offroad_module(world PRIVATE engine/core common/base ui)')],
           {'world/more.cpp': '#include "ui/fade.hpp"\n', 'ui/fade.hpp': ''},
           'cycle between folders: ui -> world -> ui')
    expect('a cycle between two game folders',
           [('offroad_module(frontend PUBLIC engine/core)', 'offroad_module(frontend PUBLIC engine/core PRIVATE game/core)')],
           {'frontend/sound.cpp': '#include "game/core/controller.hpp"\n'},
           'cycle between folders: frontend -> game/core -> frontend')
    expect('a pair listed as allowed is refused all the same',
           [('offroad_program(offroad', 'offroad_mutual(game/core frontend "menus show a gameplay part")\n'
             'offroad_program(offroad')], {},
           'offroad_mutual(game/core frontend): no two folders may depend on each other')
    expect('an unused dependency',
           [('offroad_module(world PRIVATE engine/core common/base)',
             'offroad_module(world PRIVATE engine/core common/base game/core)')], {},
           'world lists game/core but none of its files includes a header of it')
    expect('a folder without a module',
           [], {'controls/touch.cpp': ''},
           'the folder controls holds sources but has no offroad_module line')
    expect('a dependency on a folder without a line',
           [('offroad_module(world PRIVATE engine/core common/base)',
             'offroad_module(world PRIVATE engine/core common/base publisher)')], {},
           'world names publisher, which has no offroad_module line')

    if failures:
        for f in failures:
            print(f'check-modules self-test: FAILED {f}', file=sys.stderr)
        return 1
    print('check-modules self-test: all cases passed')
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
    parser.add_argument('--self-test', action='store_true', help='check the checker on small trees of its own')
    parser.add_argument('--graph', action='store_true', help="print each module's dependencies")
    args = parser.parse_args()
    if args.self_test:
        return run_self_test()
    if args.graph:
        modules, _ = parse_graph(os.path.join(os.path.abspath(args.root), 'CMakeLists.txt'))
        for folder, m in modules.items():
            name = f'{folder} (program {m.program})' if m.program else folder
            public = ' '.join(m.public) or '-'
            private = ' '.join(m.private) or '-'
            print(f'{name:32} PUBLIC {public}   PRIVATE {private}')
    errors, n_modules, n_files, n_includes = check(os.path.abspath(args.root))
    if errors:
        for e in errors:
            print(f'check-modules: {e}', file=sys.stderr)
        print(f'check-modules: {len(errors)} fault(s); the module graph is the offroad_module lines of '
              f'CMakeLists.txt (drawn in the README\'s Layout section)', file=sys.stderr)
        return 1
    print(f'check-modules: {n_modules} modules, {n_files} files, {n_includes} includes of module headers: '
          f'none outside the graph, no cycle')
    return 0


if __name__ == '__main__':
    sys.exit(main())
