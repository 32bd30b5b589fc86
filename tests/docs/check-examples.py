#!/usr/bin/env python3
# SPDX-License-Identifier: MIT

"""Runs the examples of a documentation page and compares their output with
the page.

An example is a block with a marker, an HTML comment, before it:

    <!-- example
    setup: QUORVIN_TRACE=run.trace quorvin-probe
    run: quorvin-trace decode run.trace
    loose: [ ]*[0-9]+\\.[0-9]{3} us
    -->

The block is one of:
  a fence without a language: the output of the run commands, line by line
    (line ends CR LF or LF); a line that is just `...` stands for any lines;
  a fence with a language (```sh): commands, run as they stand;
  a table: each cell of its first column (its code span, if it has one) is a
    line of the output of the run commands or, with row lines, of its row's
    command;
  in a plain text page (.txt, such as the Windows README.txt, whose markers
    the build takes out): the lines after the marker indented by two spaces
    or more, without those two spaces, a fence; with row lines a list, whose
    lines that are not indented further are its rows, and their texts in
    double quotes the lines a row's output may have.
In a cell or a quoted text `...` stands for any text.

Keys, one a line (most may repeat):
  run: COMMAND     a command whose output (standard output and standard
                   error, as a terminal shows them) the block shows; several
                   run lines show their outputs one after the other
  setup: COMMAND   run first; its output is not shown
  status: N        each command but the setup ends with exit status N
                   (default 0)
  stream: stdout   compare standard output only (or stderr)
  loose: REGEX     text a run cannot repeat (a time, a temporary path): what
                   matches on the page's line and on the run's line is the same
  extra: REGEX     a line a run may or may not print, which the run may add
                   where the page has none: a wait or a pause where the
                   scheduler took the processor; never a line every run
                   prints (a wait the program makes itself), which the
                   pattern must not match, so that a page that drops one
                   fails
  prefix: TEXT     put before each cell of a table or text of a list
  row: COMMAND     the command of the table's or list's next row
  complete: yes    in a table without rows: every line of output is a row
  needs: PROGRAM   run only where PROGRAM is on PATH and the build has not
                   left it out (--left-out PROGRAM=REASON); else not run, for
                   that reason
  env: NAME=VALUE  run only where the setting NAME is VALUE (given with --env,
                   such as the Windows trees' QUORVIN_WINDOWS_BITS)
  part: NAME       run by a test of its own, apart from the rest of the page
                   (a long one, such as a benchmark's): with --part NAME, and
                   not with --except-part NAME
  by-path: yes     as in a shell in the source folder: the build's programs
                   are not on PATH and the simulator not on LD_LIBRARY_PATH,
                   so that the commands name each program by its path
A value in double quotes keeps its spaces: prefix: "io: ".

A fence without a language that has no marker fails the page: each output a
page shows is checked. A fence with a language needs none; without one its
commands are shown, not run (those that open a window, such as gtkwave's).

Every command runs with `sh -e` (a block of commands stops at the first that
fails, and that is its status) in a scratch folder of its own per example,
with standard input empty, no display (DISPLAY and WAYLAND_DISPLAY unset), the
build tree's bin/ (and each --path) first on PATH, before it quorvin-probe
staged with the simulated programmer as its library (the build's own,
"$QUORVIN_BUILD_DIR/bin/quorvin-probe" without LD_LIBRARY_PATH, finds the
hardware library), the simulator on LD_LIBRARY_PATH, SIGROKDECODE_DIR on the
source tree's decoder, QUORVIN_BUILD_DIR and QUORVIN_SOURCE_DIR set, and the
settings of each --env.

An example that is not run is named with its reason; one that needs a
missing program also in a file of --skipped-dir, named after --name and the
example's line, for the list of skipped tests at the end of a ctest run.

With --part NAME only the examples of that part are run, and a page that has
none fails; with --except-part NAME (repeated for each part the page's other
tests run) every example but those. An example of a part that is not named
runs with the rest, so that none goes unrun.

Usage: check-examples.py --build DIR --source DIR [--sim-library-dir DIR]
                         [--path DIR ...] [--env NAME=VALUE ...]
                         [--left-out PROGRAM=REASON ...]
                         [--skipped-dir DIR --name NAME]
                         [--part NAME | --except-part NAME ...] PAGE...
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

GAP = object()
KEYS = {"run", "setup", "status", "stream", "loose", "extra", "prefix", "row", "complete",
        "needs", "env", "part", "by-path"}
COMMAND_TIMEOUT_SECONDS = 240


class PageError(Exception):
    pass


class Example:
    def __init__(self, keys, line, block, kind, first_line):
        self.keys, self.line, self.block, self.kind = keys, line, block, kind
        self.first_line = first_line  # the page's line of the block's first line

    def values(self, key):
        return [value for name, value in self.keys if name == key]

    def value(self, key, default=None):
        return (self.values(key) or [default])[-1]

    def title(self):
        shown = (self.values("run") + self.values("row") + self.block + [""])[0]
        return shown if len(shown) <= 60 else shown[:57] + "..."


def marker_keys(body, line):
    keys = []
    for entry in filter(None, (entry.strip() for entry in body)):
        name, colon, value = (part.strip() for part in entry.partition(":"))
        if not colon or name not in KEYS:
            raise PageError("line %d: marker entry %r is not KEY: VALUE with a key of %s"
                            % (line, entry, ", ".join(sorted(KEYS))))
        if len(value) >= 2 and value[0] == value[-1] == '"' and value.count('"') == 2:
            value = value[1:-1]
        keys.append((name, value))
    return keys


def indented_block(lines, i):
    """The lines from i indented by two spaces or more (blank lines within
    included), without those two spaces, and the index after them."""
    end = i
    while end < len(lines) and (lines[end].startswith("  ") or not lines[end].strip()):
        end += 1
    while not lines[end - 1].strip():
        end -= 1
    return [line[2:] for line in lines[i:end]], end


def parse_page(text, plain_text=False):
    """The examples of the page, and the lines of its unmarked output fences."""
    lines = [line.rstrip("\r") for line in text.split("\n")]
    examples, unmarked, keys, i = [], [], None, 0
    while i < len(lines):
        line, start = lines[i], i + 1
        if line.strip().startswith("<!-- example"):
            body = [line.strip()[len("<!-- example"):]]
            while "-->" not in body[-1]:
                i += 1
                if i == len(lines):
                    raise PageError("line %d: the example marker has no end (-->)" % start)
                body.append(lines[i])
            body[-1] = body[-1][:body[-1].index("-->")]
            keys, marker_line = marker_keys(body, start), start
            i += 1
            continue
        fence = re.match(r"^ {0,3}(```+|~~~+)\s*(\S*)", line)
        if plain_text and line.startswith("  ") and line.strip():
            block, i = indented_block(lines, i)
            if keys is not None:
                kind = "list" if any(name == "row" for name, _ in keys) else "output"
                examples.append(Example(keys, start, block, kind, start))
            keys = None
            continue
        if fence and not plain_text:
            end = next((j for j in range(i + 1, len(lines))
                        if lines[j].strip().startswith(fence.group(1))), len(lines))
            kind = "commands" if fence.group(2) else "output"
            if keys is not None:
                examples.append(Example(keys, start, lines[i + 1:end], kind, start + 1))
            elif kind == "output":
                unmarked.append(start)
            keys, i = None, end + 1
            continue
        if keys is not None and line.lstrip().startswith("|") and not plain_text:
            end = next((j for j in range(i, len(lines)) if not lines[j].lstrip().startswith("|")),
                       len(lines))
            examples.append(Example(keys, start, lines[i:end], "table", start))
            keys, i = None, end
            continue
        if keys is not None and line.strip() and not line.strip().startswith("<!--"):
            raise PageError("line %d: the example marker is followed by no block" % marker_line)
        i += 1
    if keys is not None:
        raise PageError("line %d: the example marker is followed by no block" % marker_line)
    return examples, unmarked


def normalised(text, patterns):
    for pattern in patterns:
        text = pattern.sub("\x00", text)
    return text


def match_lines(expected, output, loose, extra):
    """None when `output` matches `expected`, else (expected index, output
    index) of the furthest point a match reached."""
    expected = [item if item is GAP else normalised(item, loose) for item in expected]
    shown = [normalised(line, loose) for line in output]
    sys.setrecursionlimit(max(sys.getrecursionlimit(), 4 * (len(expected) + len(output))))
    failed, furthest = set(), [(0, 0)]

    def is_extra(j):
        return j < len(output) and any(pattern.search(output[j]) for pattern in extra)

    def matches(i, j):
        if (i, j) in failed:
            return False
        furthest[0] = max(furthest[0], (i, j))
        if i == len(expected):
            ok = j == len(output) or is_extra(j) and matches(i, j + 1)
        elif expected[i] is GAP:
            ok = any(matches(i + 1, k) for k in range(j, len(output) + 1))
        else:
            ok = (j < len(output) and expected[i] == shown[j] and matches(i + 1, j + 1)
                  or is_extra(j) and matches(i, j + 1))
        if not ok:
            failed.add((i, j))
        return ok

    return None if matches(0, 0) else furthest[0]


def difference(page, example, expected, output, point):
    i, j = point
    if i < len(expected) and expected[i] is not GAP:
        shown = repr(expected[i])
        where = "page line %d (line %d of the example)" % (example.first_line + i, i + 1)
    else:
        shown = where = "the end of the example"
    found = "%r (output line %d)" % (output[j], j + 1) if j < len(output) else "the end of the output"
    return ("%s: example at line %d (%s): first difference at %s\n  page: %s\n  run:  %s"
            % (page, example.line, example.title(), where, shown, found))


def cell_texts(example):
    """Per row of a table or list, the texts a line of output may match."""
    if example.kind == "list":
        return [re.findall(r'"([^"]*)"', line) for line in example.block
                if line.strip() and not line[0].isspace()]
    cells = []
    for row in example.block[2:]:
        cell = row.strip().strip("|").split("|")[0].strip()
        code = re.search(r"`([^`]*)`", cell)
        cells.append([code.group(1) if code else cell])
    return cells


def cell_pattern(text, loose):
    pieces = normalised(text, loose).split("...")
    return re.compile("^" + ".*".join(re.escape(piece) for piece in pieces) + "$")


class Runner:
    def __init__(self, page, example, environment, folder):
        self.page, self.example, self.environment, self.folder = (
            page, example, environment, folder)

    def failure(self, text):
        return PageError("%s: example at line %d (%s): %s"
                         % (self.page, self.example.line, self.example.title(), text))

    def run(self, command, stream="both", status="0"):
        """The command's output as lines; a PageError when it ends with
        another status than `status`."""
        try:
            done = subprocess.run(
                ["sh", "-e", "-c", command], cwd=self.folder, env=self.environment,
                stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                stderr=subprocess.STDOUT if stream == "both" else subprocess.PIPE,
                timeout=COMMAND_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            raise self.failure("%r did not end within %d s" % (command, COMMAND_TIMEOUT_SECONDS))
        text = (done.stderr if stream == "stderr" else done.stdout).decode("utf-8", "replace")
        if done.returncode != int(status):
            raise self.failure("%r ended with status %d, not %s:\n%s"
                               % (command, done.returncode, status, text))
        lines = [line.rstrip("\r") for line in text.split("\n")]
        return lines[:-1] if lines[-1] == "" else lines


def run_example(page, example, environment, user_environment):
    """A list of failure texts; empty when the example matches."""
    folder = tempfile.mkdtemp(prefix="docs-example-")
    if example.value("by-path") == "yes":
        environment = user_environment
    runner = Runner(page, example, environment, folder)
    try:
        loose = [re.compile(p) for p in example.values("loose")]
        extra = [re.compile(p) for p in example.values("extra")]
        for command in example.values("setup"):
            runner.run(command, stream="both")
        stream, status = example.value("stream", "both"), example.value("status", "0")
        commands = example.values("run")
        if example.kind == "commands":
            if commands:
                raise runner.failure("a block of commands runs itself: it has no run line")
            runner.run("\n".join(example.block), stream, status)
            return []
        if example.kind == "output":
            if not commands:
                raise runner.failure("it has no run line")
            output = [line for command in commands for line in runner.run(command, stream, status)]
            expected = [GAP if line.strip() == "..." else line for line in example.block]
            point = match_lines(expected, output, loose, extra)
            return [] if point is None else [difference(page, example, expected, output, point)]
        return match_rows(runner, commands, stream, status, loose)
    except re.error as error:
        return ["%s: example at line %d: a pattern of its marker is no regular expression: %s"
                % (page, example.line, error)]
    except PageError as error:
        return [str(error)]
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def match_rows(runner, commands, stream, status, loose):
    example = runner.example
    cells = cell_texts(example)
    prefix = example.value("prefix", "")
    rows = example.values("row")
    if rows and len(rows) != len(cells):
        raise runner.failure("%d rows and %d row commands" % (len(cells), len(rows)))
    if not rows and not commands:
        raise runner.failure("it has no run line")
    if rows:
        outputs = [runner.run(row, stream, status) for row in rows]
    else:
        output = [line for command in commands for line in runner.run(command, stream, status)]
        outputs = [output] * len(cells)
    failures = []
    for number, (texts, output) in enumerate(zip(cells, outputs)):
        patterns = [cell_pattern(prefix + text, loose) for text in texts]
        if not any(p.match(normalised(line, loose)) for p in patterns for line in output):
            failures.append("%s: example at line %d, row %d (%s): no line of the output matches"
                            "\n  page: %s\n  run:  %r"
                            % (runner.page, example.line, number + 1,
                               rows[number] if rows else example.title(),
                               " or ".join(repr(prefix + text) for text in texts) or "(no text)",
                               output[0] if output else "(no output)"))
    if not rows and example.value("complete") == "yes":
        patterns = [cell_pattern(prefix + text, loose) for texts in cells for text in texts]
        lacking = [line for line in outputs[0]
                   if not any(p.match(normalised(line, loose)) for p in patterns)]
        if lacking:
            failures.append(str(runner.failure("the output has a line the table lacks\n  run:  %r"
                                               % lacking[0])))
    return failures


def reason_not_run(example, environment, left_out):
    """Why the example is not run here, and whether for a missing part."""
    for program in example.values("needs"):
        if program in left_out:
            return "needs %s: %s" % (program, left_out[program]), True
        if not shutil.which(program, path=environment["PATH"]):
            return "needs %s, which is not on PATH" % program, True
    for setting in example.values("env"):
        name, _, value = setting.partition("=")
        if environment.get(name) != value:
            return "runs only where %s (--env), which this run does not set" % setting, False
    return None, False


def stage_program(build, sim_library_dir, stage):
    """The built program in a folder of its own with the simulated programmer
    where it looks for its library first (bin/ and lib/quorvin/, as
    installed), so that `quorvin-probe` runs on the simulator as with the run
    preset, also in a build whose search path comes before LD_LIBRARY_PATH
    (the sanitizer build's). The other programs stay in the build's bin/."""
    program = os.path.join(build, "bin", "quorvin-probe")
    if not os.path.exists(program):
        return []
    os.makedirs(os.path.join(stage, "bin"))
    os.makedirs(os.path.join(stage, "lib", "quorvin"))
    shutil.copy2(program, os.path.join(stage, "bin"))
    shutil.copy2(os.path.join(sim_library_dir, "libio.so"), os.path.join(stage, "lib", "quorvin"))
    return [os.path.join(stage, "bin")]


def examples_environment(arguments, staged_bin, sim_library_dir):
    environment = dict(os.environ)
    environment["PATH"] = os.pathsep.join(staged_bin + [os.path.join(arguments.build, "bin")] +
                                          arguments.path + [environment["PATH"]])
    environment["LD_LIBRARY_PATH"] = sim_library_dir
    environment["SIGROKDECODE_DIR"] = os.path.join(arguments.source, "sigrok")
    # The settings of whoever runs the check are not the page's, and no
    # example opens a window.
    for name in [name for name in environment
                 if name.startswith("QUORVIN_") or name in ("DISPLAY", "WAYLAND_DISPLAY")]:
        del environment[name]
    environment["QUORVIN_BUILD_DIR"] = arguments.build
    environment["QUORVIN_SOURCE_DIR"] = arguments.source
    environment.update(setting.partition("=")[::2] for setting in arguments.env)
    return environment


def user_environment_of(environment, user_path):
    """`environment` as a shell in the source folder has it: `user_path` and
    no library path of the build's."""
    user = dict(environment, PATH=user_path)
    del user["LD_LIBRARY_PATH"]
    return user


def check_page(page, shown, arguments, environment):
    """The failures of one page; says which examples matched and which did
    not run."""
    left_out = dict(entry.partition("=")[::2] for entry in arguments.left_out)
    try:
        with open(page, encoding="utf-8") as file:
            examples, unmarked = parse_page(file.read(), page.endswith(".txt"))
    except PageError as error:
        return ["%s: %s" % (shown, error)]
    # The page's own faults are said once, by the test of the rest of the page.
    failures = [] if arguments.part else [
        "%s: the output block at line %d has no example marker: say how to run it "
        "(<!-- example run: ... -->)" % (shown, line) for line in unmarked]
    if arguments.part and not any(e.value("part") == arguments.part for e in examples):
        failures.append("%s: no example is of part %s: configure the build again"
                        % (shown, arguments.part))
    run = 0
    for example in examples:
        part = example.value("part")
        if arguments.part and part != arguments.part:
            continue
        if not arguments.part and part in arguments.except_part:
            print("%s: example at line %d (%s): run by the test of part %s"
                  % (shown, example.line, example.title(), part))
            continue
        reason, missing = reason_not_run(example, environment, left_out)
        if reason:
            print("%s: example at line %d (%s) not run: %s"
                  % (shown, example.line, example.title(), reason))
            if missing and arguments.skipped_dir:
                os.makedirs(arguments.skipped_dir, exist_ok=True)
                with open(os.path.join(arguments.skipped_dir, "%s example at line %d"
                                       % (arguments.name, example.line)), "w") as file:
                    file.write(reason)
            continue
        example_failures = run_example(shown, example, environment,
                                       user_environment_of(environment, os.environ["PATH"]))
        failures += example_failures
        run += 1
        if not example_failures:
            print("%s: example at line %d (%s): matches" % (shown, example.line, example.title()))
    print("%s: %d examples run" % (shown, run))
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--sim-library-dir")
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--path", action="append", default=[])
    parser.add_argument("--left-out", action="append", default=[])
    parser.add_argument("--skipped-dir")
    parser.add_argument("--name", default="docs")
    parts = parser.add_mutually_exclusive_group()
    parts.add_argument("--part")
    parts.add_argument("--except-part", action="append", default=[])
    parser.add_argument("pages", nargs="+")
    arguments = parser.parse_args()

    sim_library_dir = arguments.sim_library_dir or os.path.join(
        arguments.build, "lib", "quorvin", "sim")
    stage = tempfile.mkdtemp(prefix="docs-program-")
    try:
        environment = examples_environment(
            arguments, stage_program(arguments.build, sim_library_dir, stage), sim_library_dir)
        failures = [failure for page in arguments.pages
                    for failure in check_page(page, os.path.relpath(page, arguments.source),
                                              arguments, environment)]
    finally:
        shutil.rmtree(stage, ignore_errors=True)
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
