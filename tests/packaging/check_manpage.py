#!/usr/bin/env python3
"""Checks a manual page against what its program takes, so the two cannot drift apart.

  check_manpage.py PAGE --usage PROGRAM [ARG...]
      runs PROGRAM (its usage goes to standard output or error) and takes from that text the
      commands ("torvane-cli NAME ..."), the options (-x, --name), the alternatives of a
      command (info|read|write) and the names of a "faults:" line;
  check_manpage.py PAGE --options-from FILE...
      for a program without a usage text: the options are the "--name" string literals of
      the given sources.
  --env-from DIR... (with either): the TORVANE_* variables named in the sources below DIR.

Every item taken must appear in the page. The other way round, every option and variable
written in an item tag of the page (the line after .TP) must be one the program takes.
"""
import argparse
import pathlib
import re
import shlex
import subprocess
import sys

ALTERNATING = {"BR", "BI", "RB", "RI", "IB", "IR"}
OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z0-9-]*)")
VARIABLE = re.compile(r"\bTORVANE_[A-Z_]+\b")


def plain(line):
    """The text a roff line shows, without fonts, escapes or macro names."""
    if line.startswith(".\\\"") or line.startswith("'\\\""):
        return ""
    if line.startswith("."):
        macro, _, rest = line[1:].partition(" ")
        try:
            words = shlex.split(rest.replace("\\", "\\\\"), posix=True)
        except ValueError:
            words = rest.split()
        words = [w.replace("\\\\", "\\") for w in words]
        line = ("" if macro in ALTERNATING else " ").join(words)
    line = re.sub(r"\\f(\(..|\[[^]]*\]|.)", "", line)
    return line.replace("\\-", "-").replace("\\e", "\\").replace("\\&", "").replace("\\ ", " ")


def read_page(path):
    lines = pathlib.Path(path).read_text(encoding="utf-8").splitlines()
    text = "\n".join(plain(line) for line in lines)
    tags = [plain(lines[i + 1]) for i, line in enumerate(lines[:-1]) if line.strip() == ".TP"]
    return text, tags


def has_token(text, token):
    return re.search(r"(?<![\w-])" + re.escape(token) + r"(?![\w-])", text) is not None


def from_usage(command):
    run = subprocess.run(command, capture_output=True, text=True, timeout=60)
    usage = run.stdout + run.stderr
    if "usage" not in usage.lower():
        sys.exit(f"{command[0]} printed no usage (exit {run.returncode}):\n{usage}")
    program = pathlib.Path(command[0]).name
    wanted = []  # (what the page must hold, why)
    for line in usage.splitlines():
        found = re.match(r"\s*(?:usage:\s*)?" + re.escape(program) + r"\s+([a-z][a-z0-9-]*)\b(.*)", line)
        if found and not found.group(1).startswith("-"):
            wanted.append((f"{program} {found.group(1)}", "command"))
            for alternatives in re.findall(r"(?<![\w-])([a-z]+(?:\|[a-z]+)+)", found.group(2)):
                wanted += [(word, f"word of '{found.group(1)}'") for word in alternatives.split("|")]
        if re.match(r"\s*faults:", line):
            for name in line.split(":", 1)[1].split(","):
                wanted.append((name.strip().split("@")[0], "fault"))
    options = sorted(set(OPTION.findall(usage)))
    wanted += [(option, "option") for option in options]
    return wanted, set(options), usage


def from_sources(files):
    options = set()
    for file in files:
        options.update(re.findall(r'"(--[a-z][a-z0-9-]*)"', pathlib.Path(file).read_text(encoding="utf-8")))
    if not options:
        sys.exit("no option found in " + " ".join(files))
    return [(option, "option") for option in sorted(options)], options


def variables(folders):
    found = set()
    for folder in folders:
        for file in sorted(pathlib.Path(folder).rglob("*")):
            if file.suffix in {".cpp", ".h"}:
                found.update(re.findall(r'"(TORVANE_[A-Z_]+)"', file.read_text(encoding="utf-8")))
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--usage", nargs="+")
    parser.add_argument("--options-from", nargs="+")
    parser.add_argument("--env-from", nargs="+", default=[])
    args = parser.parse_args()
    text, tags = read_page(args.page)

    if args.usage:
        wanted, options, _ = from_usage(args.usage)
    elif args.options_from:
        wanted, options = from_sources(args.options_from)
    else:
        parser.error("give --usage or --options-from")
    names = variables(args.env_from)
    wanted += [(name, "environment variable") for name in sorted(names)]

    problems = []
    for token, why in wanted:
        if " " in token:
            present = re.search(r"(?<![\w-])" + re.escape(token).replace(r"\ ", r"\s+") + r"(?![\w-])", text)
        else:
            present = has_token(text, token)
        if not present:
            problems.append(f"the page lacks the {why} '{token}'")
    for tag in tags:
        for option in OPTION.findall(tag):
            if option not in options:
                problems.append(f"the page describes the option '{option}', which the program does not take")
        for name in VARIABLE.findall(tag):
            if args.env_from and name not in names:
                problems.append(f"the page describes the variable '{name}', which the program does not read")

    for problem in problems:
        print(f"{args.page}: {problem}")
    if problems:
        return 1
    print(f"{args.page}: {len(wanted)} items of the program found in the page")
    return 0


if __name__ == "__main__":
    sys.exit(main())
