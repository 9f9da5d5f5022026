#!/usr/bin/env python3
"""Checks the cable rule file: udev syntax, and that every cable line does what it is for.

  check_udev_rule.py RULES_FILE

Runs `udevadm verify` as well when this udevadm has it.
"""
import re
import shutil
import subprocess
import sys

PAIR = re.compile(r'\s*([A-Z_]+)(?:\{([^}]+)\})?\s*(==|!=|\+=|-=|:=|=)\s*"([^"]*)"\s*(?:,|$)')
MATCH_KEYS = {"ACTION", "SUBSYSTEM", "SUBSYSTEMS", "KERNEL", "KERNELS", "ATTR", "ATTRS", "DRIVER", "DRIVERS"}
ASSIGN_KEYS = {"TAG", "GOTO", "LABEL", "MODE", "GROUP", "OWNER", "SYMLINK", "RUN"}
HEX4 = re.compile(r"^[0-9a-f]{4}$")
VENDORS = {"0403": "FTDI", "067b": "Prolific", "10c4": "Silicon Labs", "1a86": "WCH"}


def parse(path):
    """The rule lines as lists of (key, attribute, operator, value), with their line numbers."""
    rules = []
    problems = []
    with open(path, encoding="utf-8") as file:
        for number, line in enumerate(file, 1):
            text = line.strip()
            if not text or text.startswith("#"):
                continue
            if text.endswith("\\"):
                problems.append(f"{number}: continued lines are not used in this file")
                continue
            pairs = []
            at = 0
            while at < len(text):
                found = PAIR.match(text, at)
                if not found:
                    problems.append(f"{number}: cannot read '{text[at:]}'")
                    break
                pairs.append(found.groups())
                at = found.end()
            rules.append((number, pairs))
    return rules, problems


def check(path):
    rules, problems = parse(path)
    labels = {}
    gotos = []
    cables = {}
    for number, pairs in rules:
        for key, attribute, operator, value in pairs:
            matching = operator in ("==", "!=")
            if key == "ENV":
                pass  # ENV matches and assigns
            elif key in MATCH_KEYS and not matching:
                problems.append(f"{number}: {key} is a match key and takes == or !=")
            elif key in ASSIGN_KEYS and matching:
                problems.append(f"{number}: {key} is assigned, not matched")
            elif key not in MATCH_KEYS | ASSIGN_KEYS:
                problems.append(f"{number}: unknown key {key}")
            if key in ("ATTR", "ATTRS", "ENV") and not attribute:
                problems.append(f"{number}: {key} needs {{name}}")
            if key in ("GOTO", "LABEL") and operator != "=":
                problems.append(f"{number}: {key} takes =")
            if key == "LABEL":
                labels[value] = number
            if key == "GOTO":
                gotos.append((number, value))
        fields = {(k, a): (o, v) for k, a, o, v in pairs}
        vendor = fields.get(("ATTRS", "idVendor"))
        if vendor is None:
            continue
        product = fields.get(("ATTRS", "idProduct"))
        for name, field in (("idVendor", vendor), ("idProduct", product)):
            if field is None or field[0] != "==" or not HEX4.match(field[1]):
                problems.append(f"{number}: {name} must be matched with == against four lower-case hex digits")
        if ("TAG", None) not in fields or fields[("TAG", None)] != ("+=", "uaccess"):
            problems.append(f'{number}: a cable line adds TAG+="uaccess"')
        if fields.get(("ENV", "ID_MM_DEVICE_IGNORE")) != ("=", "1"):
            problems.append(f'{number}: a cable line sets ENV{{ID_MM_DEVICE_IGNORE}}="1"')
        if product:
            cable = f"{vendor[1]}:{product[1]}"
            if cable in cables:
                problems.append(f"{number}: {cable} was listed on line {cables[cable]}")
            cables[cable] = number
    for number, target in gotos:
        if labels.get(target, 0) <= number:
            problems.append(f"{number}: GOTO {target} has no LABEL after it")
    for vendor, maker in VENDORS.items():
        if not any(cable.startswith(vendor + ":") for cable in cables):
            problems.append(f"no {maker} converter ({vendor}) is listed")
    return problems, len(cables)


def main():
    path = sys.argv[1]
    problems, count = check(path)
    udevadm = shutil.which("udevadm")
    if udevadm:
        helptext = subprocess.run([udevadm, "--help"], capture_output=True, text=True).stdout
        if re.search(r"^\s*verify\b", helptext, re.M):
            run = subprocess.run([udevadm, "verify", "--resolve-names=never", path], capture_output=True, text=True)
            if run.returncode != 0:
                problems.append("udevadm verify: " + (run.stdout + run.stderr).strip())
    for problem in problems:
        print(f"{path}:{problem}")
    if problems:
        return 1
    print(f"{path}: {count} cables, each given to the logged-in user and kept from ModemManager")
    return 0


if __name__ == "__main__":
    sys.exit(main())
