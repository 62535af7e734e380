#!/usr/bin/env python3
"""Makes natives.zip, the native libraries old-form versions start with.

Usage: pack_natives.py MANIFEST OUT_ZIP [JARS_FOLDER]

MANIFEST is an old-form version manifest of the game vendor; its libraries
with Linux natives (by their "natives" map and "rules") name the natives jars
with their addresses and SHA-1s. Each jar is fetched from its address and
refused unless it has its SHA-1; with JARS_FOLDER the jars of the same file
names are taken from there instead (stand-ins, no network, no digest check).
Every file of the jars outside their excluded folders goes flat into
.minecraft/natives/, where the launcher's launch command looks for them.
"""
import hashlib
import io
import json
import os
import sys
import urllib.request
import zipfile


def fail(message):
    sys.exit(f"pack_natives: {message}")


def allowed_on_linux(library):
    rules = library.get("rules")
    if not rules:
        return True
    allowed = False
    for rule in rules:
        if "os" not in rule or rule["os"].get("name") == "linux":
            allowed = rule["action"] == "allow"
    return allowed


def natives_jars(manifest):
    """(file name, address, sha1, excluded prefixes) of each Linux natives jar."""
    jars = []
    for library in manifest["libraries"]:
        classifier = library.get("natives", {}).get("linux")
        if not classifier or not allowed_on_linux(library):
            continue
        artifact = library["downloads"]["classifiers"][classifier]
        excluded = library.get("extract", {}).get("exclude", [])
        jars.append((os.path.basename(artifact["path"]), artifact["url"], artifact["sha1"], excluded))
    return jars


def jar_bytes(name, url, sha1, jars_folder):
    if jars_folder:
        with open(os.path.join(jars_folder, name), "rb") as jar:
            return jar.read()
    try:
        with urllib.request.urlopen(url, timeout=60) as answer:
            data = answer.read()
    except OSError as error:
        fail(f"cannot fetch {url}: {error}")
    if hashlib.sha1(data).hexdigest() != sha1:
        fail(f"{url} does not have the SHA-1 {sha1} its manifest gives")
    return data


def main():
    if len(sys.argv) not in (3, 4):
        fail("usage: pack_natives.py MANIFEST OUT_ZIP [JARS_FOLDER]")
    with open(sys.argv[1], encoding="utf-8") as manifest:
        jars = natives_jars(json.load(manifest))
    if not jars:
        fail(f"{sys.argv[1]} names no Linux natives")
    files = {}
    for name, url, sha1, excluded in jars:
        with zipfile.ZipFile(io.BytesIO(jar_bytes(name, url, sha1, sys.argv[3] if len(sys.argv) == 4 else None))) as jar:
            for entry in jar.infolist():
                if entry.is_dir() or any(entry.filename.startswith(prefix) for prefix in excluded):
                    continue
                files[".minecraft/natives/" + os.path.basename(entry.filename)] = jar.read(entry)
    with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as out:
        for name in sorted(files):
            out.writestr(name, files[name])


main()
