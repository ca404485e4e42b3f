#!/usr/bin/env python3
"""The Group Policy template against the program that reads what it writes.

Each ADML (ru-RU, uk-UA, en-US) defines every string and presentation the ADMX names; every value
the ADMX can write under Software\\Policies\\Velior is one the program accepts: written into the
machine's Velior.conf (the same keys and checks on Linux), velior-cli takes it as its default,
where a value the checks refuse would leave the built-in default.

Usage: policy_template_test.py VELIOR_CLI POLICIES_FOLDER PICTURE
"""
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

NS = {"p": "http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions"}
cli, folder, picture = sys.argv[1:4]
failures = []


def fail(text):
    failures.append(text)
    print("FAIL:", text)


admx_text = open(os.path.join(folder, "velior.admx"), encoding="utf-8").read()
admx = ET.fromstring(admx_text)
strings = set(re.findall(r"\$\(string\.([A-Za-z0-9_]+)\)", admx_text))
presentations = set(re.findall(r"\$\(presentation\.([A-Za-z0-9_]+)\)", admx_text))
for language in ("ru-RU", "uk-UA", "en-US"):
    adml = ET.parse(os.path.join(folder, language, "velior.adml")).getroot()
    defined = {s.get("id") for s in adml.iterfind(".//p:stringTable/p:string", NS)}
    shown = {s.get("id") for s in adml.iterfind(".//p:presentationTable/p:presentation", NS)}
    for missing in sorted(strings - defined):
        fail(f"{language}: no string {missing}")
    for missing in sorted(presentations - shown):
        fail(f"{language}: no presentation {missing}")
    for extra in sorted(defined - strings):
        fail(f"{language}: string {extra} is used nowhere")

# Every value each policy can write, as (value name, value).
written = []
for policy in admx.iterfind(".//p:policy", NS):
    if policy.get("key") != r"Software\Policies\Velior" or policy.get("class") != "Machine":
        fail(f"policy {policy.get('name')} writes elsewhere")
    for enum in policy.iterfind(".//p:enum", NS):
        for item in enum.iterfind("p:item/p:value/*", NS):
            value = item.get("value") if item.tag.endswith("decimal") else item.text
            written.append((enum.get("valueName"), value))
    for decimal in policy.iterfind(".//p:elements/p:decimal", NS):
        written += [(decimal.get("valueName"), decimal.get("minValue")), (decimal.get("valueName"), decimal.get("maxValue"))]
    for text in policy.iterfind(".//p:elements/p:text", NS):
        written.append((text.get("valueName"), {"Port": "COM99", "JournalFolder": "/srv/velior/journal"}[text.get("valueName")]))


def result(conf, *options):
    """velior-cli write's JSON result with conf as the machine's Velior.conf, on a port that leads nowhere."""
    with tempfile.TemporaryDirectory() as home:
        os.makedirs(os.path.join(home, "xdg", "Velior"))
        with open(os.path.join(home, "xdg", "Velior", "Velior.conf"), "w", encoding="utf-8") as file:
            file.write("[General]\n" + conf)
        environment = dict(os.environ, XDG_CONFIG_DIRS=os.path.join(home, "xdg"), XDG_STATE_HOME=home)
        for name in list(environment):
            if name.startswith("VELIOR_COM"):
                del environment[name]
        run = subprocess.run([cli, *options, "--json"], env=environment, capture_output=True, text=True, timeout=60)
        return json.loads(run.stdout.splitlines()[-1]), run.stderr


def script_commands(conf):
    return result(conf, "script", picture, "--width", "16", "--height", "2")[0]["commands"]


default_commands = script_commands("")
for name, value in written:
    conf = f"{name}={value}\n"
    if name in ("Port", "Speed", "EcrNumber"):
        line = result(conf if name == "Port" else conf + "Port=COM98\n", "write", picture, "--yes", "--no-journal")[0]
        taken = {"Port": line.get("port"), "Speed": str(line.get("speed")), "EcrNumber": str(int(line.get("ecr", "-1")))}[name]
        if taken != str(value):
            fail(f"{name}={value} not taken: {line}")
    elif name in ("Model", "Placement", "Halftone"):
        # Each differs from the built-in default but one: the default itself.
        defaults = {"Model": "A", "Placement": "1", "Halftone": "none"}
        changed = script_commands(conf) != default_commands
        if changed != (str(value) != defaults[name]):
            fail(f"{name}={value} not taken")
    elif name == "JournalFolder":
        with tempfile.TemporaryDirectory() as journals:
            out, err = result(f"JournalFolder={journals}\nPort=COM98\n", "write", picture, "--yes")
            if not os.path.exists(os.path.join(journals, "history.csv")):
                fail(f"JournalFolder not taken: {out} {err}")
    else:
        fail(f"a value the program does not read: {name}")

if not written:
    fail("no values")
print(f"{len(written)} values checked" if not failures else f"{len(failures)} failures")
sys.exit(1 if failures else 0)
