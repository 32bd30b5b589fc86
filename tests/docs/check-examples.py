#!/usr/bin/env python3
# SPDX-License-Identifier: MIT

"""Runs the examples of a documentation page and compares their output with
the page.

An example is a block of output (a fence without a language, or a table)
with a marker, an HTML comment, before it:

    <!-- example
    setup: QUORVIN_TRACE=run.trace quorvin-probe
    run: quorvin-trace decode run.trace
    loose: [ ]*[0-9]+\\.[0-9]{3} us
    -->

Keys, one a line (most may repeat):
  run: COMMAND     a shell command whose output (standard output and standard
                   error, as a terminal shows them) the block shows; several
                   run lines show their outputs one after the other
  commands: above  the commands are the lines of the block just before the
                   marker, run as the page shows them
  setup: COMMAND   run first, in the same folder; its output is not shown
  status: N        each run command ends with exit status N (default: any)
  stream: stdout   compare standard output only (or stderr)
  loose: REGEX     text a run cannot repeat (a time, a temporary path): what
                   matches on the page's line and on the run's line is the same
  extra: REGEX     a line the run may add where the page has none (a wait
                   where the scheduler took the processor)
  more: yes        the output goes on after what the block shows
  column: N        in a table, the column (from 1) whose code span is a line
                   of output; `...` in it stands for any text
  prefix: TEXT     put before each cell of the column (or text of a list)
  row: COMMAND     in a table or list, the command of the next row; without
                   rows, each cell is a line of the run command's output
  complete: yes    in a table with one run: every line of output is a row
  start: yes       in a table or list, a cell is how a line of output starts:
                   the line may go on after it
  needs: PATH      run only where the build tree has PATH (an optional part,
                   such as bin/quorvin-bench); else said so and not run
  skip: REASON     the example is not run here, for REASON (shown)
  env: NAME=VALUE  run only where the setting NAME is VALUE (given with --env,
                   such as the Windows trees' QUORVIN_WINDOWS_BITS); else said
                   so and not run
A value in double quotes keeps its spaces: prefix: "io: ".

In a fenced block a line that is just `...` stands for any number of lines;
everything else must match line by line (line ends CR LF or LF). A fence
without a language that has no marker fails the page: each output a page
shows is checked or says why not. Fences with a language (```sh) are
commands and need none; a marker without run lines before one runs its
commands as they stand, which must end with status 0 (or status).

In a plain text page (.txt, such as the Windows README.txt, whose markers the
build takes out) the block is the lines after the marker indented by two
spaces or more, without those two spaces. With row lines such a block is a
list: each of its lines that is not indented further is a row, whose texts in
double quotes are lines of output (`...` in them stands for any text); the
row's command matches when its output has a line one of them matches.

Every command runs with sh in a scratch folder of its own per example, with
standard input empty, the build tree's bin/ (and each --path) first on PATH,
before it quorvin-probe staged with the simulated programmer as its library
(the build's own, "$QUORVIN_BUILD_DIR/bin/quorvin-probe" without
LD_LIBRARY_PATH, finds the hardware library), the simulator on LD_LIBRARY_PATH, SIGROKDECODE_DIR on the source
tree's decoder, and QUORVIN_BUILD_DIR and QUORVIN_SOURCE_DIR set; --env adds
settings (the Windows trees' QUORVIN_WINE, QUORVIN_WINDOWS_TREE and
QUORVIN_WINDOWS_BITS).

Usage: check-examples.py --build DIR --source DIR [--sim-library-dir DIR]
                         [--path DIR ...] [--env NAME=VALUE ...] PAGE...
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

GAP = object()
KEYS = {"run", "commands", "setup", "status", "stream", "loose", "extra", "more", "column",
        "prefix", "row", "complete", "start", "needs", "skip", "env"}
COMMAND_TIMEOUT_SECONDS = 240


class Example:
    def __init__(self, marker_line, keys, block_line, block, kind, commands_above,
                 language=""):
        self.language = language
        self.marker_line = marker_line
        self.keys = keys
        self.block_line = block_line
        self.block = block
        self.kind = kind
        self.commands_above = commands_above

    def values(self, key):
        return [value for name, value in self.keys if name == key]

    def value(self, key, default=None):
        values = self.values(key)
        return values[-1] if values else default

    def title(self):
        runs = self.values("run") or self.values("row") or (
            [self.block[0]] if self.language and self.block else ["the commands above"])
        return runs[0] if len(runs[0]) <= 60 else runs[0][:57] + "..."


class PageError(Exception):
    pass


def fence_of(line):
    match = re.match(r"^( {0,3})(```+|~~~+)\s*(\S*)", line)
    return match and (match.group(2), match.group(3))


def indented_block(lines, i):
    """The lines from i indented by two spaces or more (blank lines within
    included), without those two spaces, and the index after them."""
    end = i
    while end < len(lines) and (lines[end].startswith("  ") or not lines[end].strip()):
        end += 1
    while end > i and not lines[end - 1].strip():
        end -= 1
    block = [line[2:] for line in lines[i:end]]
    return block, end


def parse_page(text, plain_text=False):
    """Examples of the page, and the lines of unmarked output fences. In plain
    text (README.txt) a block is the indented lines after the marker."""
    lines = [line.rstrip("\r") for line in text.split("\n")]
    examples, unmarked = [], []
    pending = None      # (line number, keys) of a marker not yet followed by its block
    last_fence = None   # lines of the last fenced block before here
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.strip().startswith("<!-- example"):
            start = i
            body = []
            rest = line.strip()[len("<!-- example"):]
            while "-->" not in rest:
                body.append(rest)
                i += 1
                if i == len(lines):
                    raise PageError("line %d: the example marker has no end (-->)" % (start + 1))
                rest = lines[i]
            body.append(rest[:rest.index("-->")])
            keys = []
            for entry in body:
                entry = entry.strip()
                if not entry:
                    continue
                name, colon, value = entry.partition(":")
                if not colon:
                    raise PageError("line %d: marker entry %r is not KEY: VALUE" % (start + 1, entry))
                if name.strip() not in KEYS:
                    raise PageError("line %d: the example marker has no key %r (keys: %s)"
                                    % (start + 1, name.strip(), ", ".join(sorted(KEYS))))
                value = value.strip()
                if len(value) >= 2 and value[0] == value[-1] == '"' and value.count('"') == 2:
                    value = value[1:-1]
                keys.append((name.strip(), value))
            pending = (start + 1, keys)
            i += 1
            continue
        if plain_text:
            if pending and line.startswith("  ") and line.strip():
                block, end = indented_block(lines, i)
                kind = "list" if any(name == "row" for name, _ in pending[1]) else "fence"
                examples.append(Example(pending[0], pending[1], i + 1, block, kind,
                                        last_fence))
                pending = None
                i = end
                continue
            if line.startswith("  ") and line.strip():
                last_fence, i = indented_block(lines, i)
                continue
            if pending and line.strip():
                raise PageError("line %d: the example marker is followed by no indented block"
                                % pending[0])
            i += 1
            continue
        fence = fence_of(line)
        if fence:
            marker, language = fence
            start = i
            i += 1
            block = []
            while i < len(lines) and not lines[i].strip().startswith(marker):
                block.append(lines[i])
                i += 1
            if pending:
                examples.append(Example(pending[0], pending[1], start + 1, block, "fence",
                                        last_fence, language))
                pending = None
            elif not language:
                unmarked.append(start + 1)
            last_fence = block
            i += 1
            continue
        if pending and line.lstrip().startswith("|"):
            start = i
            table = []
            while i < len(lines) and lines[i].lstrip().startswith("|"):
                table.append(lines[i])
                i += 1
            examples.append(Example(pending[0], pending[1], start + 1, table, "table", last_fence))
            pending = None
            continue
        if pending and line.strip() and not line.strip().startswith("<!--"):
            raise PageError("line %d: the example marker is followed by neither a fenced block "
                            "nor a table" % pending[0])
        i += 1
    if pending:
        raise PageError("line %d: the example marker is followed by no block" % pending[0])
    return examples, unmarked


class Runner:
    def __init__(self, environment):
        self.environment = environment

    def run(self, command, folder, stream="both"):
        stderr = subprocess.STDOUT if stream == "both" else subprocess.PIPE
        try:
            done = subprocess.run(["sh", "-c", command], cwd=folder, env=self.environment,
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                  stderr=stderr, timeout=COMMAND_TIMEOUT_SECONDS)
        except subprocess.TimeoutExpired:
            raise PageError("%r did not end within %d s" % (command, COMMAND_TIMEOUT_SECONDS))
        output = done.stderr if stream == "stderr" else done.stdout
        return output.decode("utf-8", "replace"), done.returncode


def normalised(text, patterns):
    text = text.rstrip("\r")
    for pattern in patterns:
        text = pattern.sub("\x00", text)
    return text


def match_lines(expected, output, loose, extra):
    """None when `output` matches `expected`, else (expected index, output
    index) of the furthest point a match reached."""
    expected = [item if item is GAP else normalised(item, loose) for item in expected]
    output_normalised = [normalised(line, loose) for line in output]
    sys.setrecursionlimit(max(sys.getrecursionlimit(), 4 * (len(expected) + len(output))))
    failed = set()
    furthest = [(0, 0)]

    def matches(i, j):
        if (i, j) in failed:
            return False
        if (i, j) > furthest[0]:
            furthest[0] = (i, j)
        if i == len(expected):
            ok = j == len(output) or all(any(p.search(line) for p in extra)
                                         for line in output[j:])
        elif expected[i] is GAP:
            ok = any(matches(i + 1, k) for k in range(j, len(output) + 1))
        else:
            ok = j < len(output) and expected[i] == output_normalised[j] and matches(i + 1, j + 1)
            if not ok and j < len(output) and any(p.search(output[j]) for p in extra):
                ok = matches(i, j + 1)
        if not ok:
            failed.add((i, j))
        return ok

    return None if matches(0, 0) else furthest[0]


def output_lines(text):
    lines = [line.rstrip("\r") for line in text.split("\n")]
    if lines and lines[-1] == "":
        lines.pop()
    return lines


def difference(page, example, expected, output, point):
    i, j = point
    if i < len(expected) and expected[i] is not GAP:
        shown = expected[i]
        where = "page line %d (line %d of the example)" % (example.block_line + 1 + i, i + 1)
    else:
        shown = "(the end of the example)"
        where = "the end of the example"
    found = repr(output[j]) if j < len(output) else "(the end of the output)"
    return ("%s: example at line %d (%s): first difference at %s\n  page: %r\n  run:  %s "
            "(output line %d)" % (page, example.block_line, example.title(), where,
                                   shown, found, j + 1))


def fence_expectation(block, more):
    expected = [GAP if line.strip() == "..." else line for line in block]
    return expected + [GAP] if more else expected


def table_cells(example):
    """Per row, the texts of which a line of output must match one."""
    if example.kind == "list":
        return [re.findall(r'"([^"]*)"', line) for line in example.block
                if line.strip() and not line[0].isspace()]
    column = int(example.value("column", "1"))
    cells = []
    for row in example.block[2:]:
        parts = [part.strip() for part in row.strip().strip("|").split("|")]
        cell = parts[column - 1] if column - 1 < len(parts) else ""
        code = re.search(r"`([^`]*)`", cell)
        cells.append([code.group(1) if code else cell])
    return cells


def cell_pattern(cell, prefix, loose, start=False):
    pieces = normalised(prefix + cell, loose).split("...")
    return re.compile("^" + ".*".join(re.escape(piece) for piece in pieces) +
                      ("" if start else "$"))


def run_example(page, example, runner):
    """A list of failure texts; empty when the example matches."""
    try:
        loose = [re.compile(p) for p in example.values("loose")]
        extra = [re.compile(p) for p in example.values("extra")]
    except re.error as error:
        return ["%s: example at line %d: a pattern of its marker is no regular expression: %s"
                % (page, example.block_line, error)]
    stream = example.value("stream", "both")
    status = example.value("status")
    folder = tempfile.mkdtemp(prefix="docs-example-")
    try:
        for command in example.values("setup"):
            text, code = runner.run(command, folder)
            if code != 0:
                return ["%s: example at line %d: setup %r ended with status %d:\n%s"
                        % (page, example.block_line, command, code, text)]

        def run_all(commands):
            texts = []
            for command in commands:
                text, code = runner.run(command, folder, stream)
                if status is not None and code != int(status):
                    raise PageError("%s: example at line %d: %r ended with status %d, not %s:\n%s"
                                    % (page, example.block_line, command, code, status, text))
                texts.append(text)
            return "".join(texts)

        commands = example.values("run")
        if example.value("commands") == "above":
            if example.commands_above is None:
                raise PageError("%s: example at line %d: no fenced block above it"
                                % (page, example.block_line))
            commands.append("\n".join(example.commands_above))
        try:
            if example.kind == "fence" and example.language and not commands:
                # A block of commands: they run as shown, and succeed.
                if status is None:
                    status = "0"
                run_all(["\n".join(example.block)])
                return []
            if example.kind == "fence":
                if not commands:
                    raise PageError("%s: example at line %d has no run command"
                                    % (page, example.block_line))
                output = output_lines(run_all(commands))
                expected = fence_expectation(example.block, example.value("more") == "yes")
                point = match_lines(expected, output, loose, extra)
                return [] if point is None else [difference(page, example, expected, output,
                                                            point)]
            return run_table(page, example, runner, commands, run_all, loose)
        except PageError as error:
            return [str(error)]
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def run_table(page, example, runner, commands, run_all, loose):
    cells = table_cells(example)
    prefix = example.value("prefix", "")
    rows = example.values("row")
    failures = []
    if rows:
        if len(rows) != len(cells):
            return ["%s: table at line %d has %d rows and its marker %d row commands"
                    % (page, example.block_line, len(cells), len(rows))]
        outputs = [output_lines(run_all([row])) if row != "-" else None for row in rows]
    else:
        if not commands:
            return ["%s: table at line %d has no run command" % (page, example.block_line)]
        outputs = [output_lines(run_all(commands))] * len(cells)
    start = example.value("start") == "yes"
    for number, (cell, output) in enumerate(zip(cells, outputs)):
        if output is None:
            continue
        patterns = [cell_pattern(text, prefix, loose, start) for text in cell]
        if not any(p.match(normalised(line, loose)) for p in patterns for line in output):
            failures.append("%s: %s at line %d, row %d (%s): no line of the output matches"
                            "\n  page: %s\n  run:  %r"
                            % (page, example.kind, example.block_line, number + 1,
                               rows[number] if rows else example.title(),
                               " or ".join(repr(prefix + text) for text in cell) or "(no text)",
                               output[0] if output else "(no output)"))
    if not rows and example.value("complete") == "yes":
        patterns = [cell_pattern(text, prefix, loose, start) for cell in cells for text in cell]
        for line in outputs[0] if outputs else []:
            if not any(p.match(normalised(line, loose)) for p in patterns):
                failures.append("%s: table at line %d (%s): the output has a line the table "
                                "lacks\n  run:  %r" % (page, example.block_line,
                                                       example.title(), line))
                break
    return failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("--sim-library-dir")
    parser.add_argument("--env", action="append", default=[])
    parser.add_argument("--path", action="append", default=[])
    parser.add_argument("pages", nargs="+")
    arguments = parser.parse_args()

    sim_library_dir = arguments.sim_library_dir or os.path.join(
        arguments.build, "lib", "quorvin", "sim")
    stage = tempfile.mkdtemp(prefix="docs-program-")
    try:
        return check_pages(arguments, stage_program(arguments.build, sim_library_dir, stage),
                           sim_library_dir)
    finally:
        shutil.rmtree(stage, ignore_errors=True)


def stage_program(build, sim_library_dir, stage):
    """The built program in a folder of its own with the simulated programmer
    where it looks for its library first (bin/ and lib/quorvin/, as
    installed), so that `quorvin-probe` runs on the simulator as with the run
    preset, also in a build whose search path comes before LD_LIBRARY_PATH
    (the sanitizer build's). The other programs stay in the build's bin/."""
    program = os.path.join(build, "bin", "quorvin-probe")
    if not os.path.exists(program):
        return None
    os.makedirs(os.path.join(stage, "bin"))
    os.makedirs(os.path.join(stage, "lib", "quorvin"))
    shutil.copy2(program, os.path.join(stage, "bin"))
    shutil.copy2(os.path.join(sim_library_dir, "libio.so"),
                 os.path.join(stage, "lib", "quorvin"))
    return os.path.join(stage, "bin")


def check_pages(arguments, staged_bin, sim_library_dir):
    environment = dict(os.environ)
    environment["PATH"] = os.pathsep.join(
        ([staged_bin] if staged_bin else []) + [os.path.join(arguments.build, "bin")] +
        arguments.path + [environment["PATH"]])
    environment["LD_LIBRARY_PATH"] = sim_library_dir
    environment["SIGROKDECODE_DIR"] = os.path.join(arguments.source, "sigrok")
    # The libraries' settings of whoever runs the check are not the page's.
    for name in [name for name in environment if name.startswith("QUORVIN_")]:
        del environment[name]
    environment["QUORVIN_BUILD_DIR"] = arguments.build
    environment["QUORVIN_SOURCE_DIR"] = arguments.source
    for setting in arguments.env:
        name, _, value = setting.partition("=")
        environment[name] = value
    runner = Runner(environment)

    failures = []
    for page in arguments.pages:
        shown = os.path.relpath(page, arguments.source)
        try:
            with open(page, encoding="utf-8") as file:
                examples, unmarked = parse_page(file.read(), page.endswith(".txt"))
        except PageError as error:
            failures.append("%s: %s" % (shown, error))
            continue
        for line in unmarked:
            failures.append("%s: the output block at line %d has no example marker: say how "
                            "to run it (<!-- example run: ... -->), or why not (skip: ...)"
                            % (shown, line))
        checked = 0
        for example in examples:
            reason = example.value("skip")
            missing = [path for path in example.values("needs")
                       if not os.path.exists(os.path.join(arguments.build, path))]
            if missing and not reason:
                reason = "the build has no %s" % missing[0]
            for setting in example.values("env"):
                name, _, value = setting.partition("=")
                if environment.get(name) != value and not reason:
                    reason = "it runs only where %s (--env), which this run does not set" % setting
            if reason:
                print("%s: example at line %d not run: %s" % (shown, example.block_line, reason))
                continue
            page_failures = run_example(shown, example, runner)
            failures.extend(page_failures)
            checked += 1
            if not page_failures:
                print("%s: example at line %d (%s): matches" % (shown, example.block_line,
                                                                 example.title()))
        print("%s: %d examples run" % (shown, checked))
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
