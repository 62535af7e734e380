#!/usr/bin/env python3
"""Forge's and NeoForge's maven repositories for the demo, with installers of
the current form: Forge lists 47.2.20 and the recommended 47.2.0 for 1.20.1,
NeoForge 20.1.6-beta and 20.1.5. Each installer's one processor copies the
demo game out of the installer into the library its manifest names; the
processor is a class of the demo game jar in a jar of its own.

Usage: forge_installers.py SERVED_DIR PORT DEMO_GAME_JAR"""
import hashlib
import io
import json
import os
import sys
import zipfile

served, port, game_jar = sys.argv[1], sys.argv[2], sys.argv[3]
base = f"http://127.0.0.1:{port}"
game = open(game_jar, "rb").read()


def sha1(data):
    return hashlib.sha1(data).hexdigest()


def serve(rel, data):
    """A file in a maven repository, with its .sha1 beside it."""
    path = os.path.join(served, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    with open(path + ".sha1", "w") as f:
        f.write(sha1(data))


def zipped(files):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        for name, data in files.items():
            z.writestr(name, data)
    return out.getvalue()


def artifact(name, path, url, data):
    return {"name": name, "downloads": {"artifact": {"path": path, "url": url, "sha1": sha1(data), "size": len(data)}}}


with zipfile.ZipFile(game_jar) as z:
    processor_class = z.read("brisklet/demo/DemoProcessor.class")
processor = zipped({"META-INF/MANIFEST.MF": "Manifest-Version: 1.0\nMain-Class: brisklet.demo.DemoProcessor\n",
                    "brisklet/demo/DemoProcessor.class": processor_class})
processor_path = "brisklet/demo/demo-processor/1.0/demo-processor-1.0.jar"


def installer(room, artifact_path, group, name, version, version_id):
    """One installer below the repository ROOM; the manifest names the library the processor makes."""
    made = f"{group.replace('.', '/')}/{name}/{version}/{name}-{version}-client.jar"
    profile = {
        "profile": name, "version": version_id, "minecraft": "1.20.1", "json": "/version.json",
        "data": {"GAME": {"client": "/data/client.jar", "server": "/data/server.jar"},
                 "PATCHED": {"client": f"[{group}:{name}:{version}:client]"},
                 "PATCHED_SHA": {"client": f"'{sha1(game)}'"}},
        "processors": [{"jar": "brisklet.demo:demo-processor:1.0", "classpath": [],
                        "args": ["--copy", "{GAME}", "{PATCHED}"], "outputs": {"{PATCHED}": "{PATCHED_SHA}"}}],
        "libraries": [artifact("brisklet.demo:demo-processor:1.0", processor_path,
                               f"{base}/{room}/{processor_path}", processor)],
    }
    manifest = {"id": version_id, "inheritsFrom": "1.20.1", "type": "release", "mainClass": "brisklet.demo.DemoGame",
                "arguments": {"game": []},
                "libraries": [artifact(f"{group}:{name}:{version}:client", made, "", game)]}
    serve(f"{room}/{processor_path}", processor)
    serve(f"{room}/{artifact_path}/{version}/{name}-{version}-installer.jar",
          zipped({"install_profile.json": json.dumps(profile), "version.json": json.dumps(manifest),
                  "data/client.jar": game, "data/server.jar": b"not for the client"}))


def metadata(room, artifact_path, group, name, versions):
    listed = "".join(f"<version>{v}</version>" for v in versions)
    xml = (f'<?xml version="1.0" encoding="UTF-8"?>\n<metadata><groupId>{group}</groupId><artifactId>{name}'
           f"</artifactId><versioning><versions>{listed}</versions></versioning></metadata>\n")
    serve(f"{room}/{artifact_path}/maven-metadata.xml", xml.encode())


forge = ["1.20.1-47.2.0", "1.20.1-47.2.20"]
metadata("forge-maven", "net/minecraftforge/forge", "net.minecraftforge", "forge", forge)
for v in forge:
    installer("forge-maven", "net/minecraftforge/forge", "net.minecraftforge", "forge", v,
              "1.20.1-forge-" + v.split("-", 1)[1])
os.makedirs(f"{served}/forge-files/net/minecraftforge/forge", exist_ok=True)
with open(f"{served}/forge-files/net/minecraftforge/forge/promotions_slim.json", "w") as f:
    json.dump({"promos": {"1.20.1-latest": "47.2.20", "1.20.1-recommended": "47.2.0"}}, f)

neoforge = ["20.1.5", "20.1.6-beta"]
metadata("neoforge-maven", "net/neoforged/neoforge", "net.neoforged", "neoforge", neoforge)
for v in neoforge:
    installer("neoforge-maven", "net/neoforged/neoforge", "net.neoforged", "neoforge", v, "neoforge-" + v)
