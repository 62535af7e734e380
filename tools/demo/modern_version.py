#!/usr/bin/env python3
"""Adds a demo version in the modern manifest form to the served demo data.

modern_version.py SERVED PORT DEMO_JAR MANIFEST_OUT: the demo game becomes the
version's client jar, with a library, a native archive, a logging
configuration and a one-object asset index beside it, each with its digest.
The manifest written to MANIFEST_OUT names them all on the server at PORT.
The vendor's current version list offers the same version under other names,
each manifest with its digest, one of them under a digest it does not have.
"""
import hashlib
import io
import json
import os
import sys
import zipfile

served, port, demo_jar, manifest_out = sys.argv[1:5]
base = "http://127.0.0.1:%s" % port


def serve(rel, data):
    """Writes data below the served folder; returns its download entry."""
    path = os.path.join(served, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)
    return {"url": "%s/%s" % (base, rel), "sha1": hashlib.sha1(data).hexdigest(), "size": len(data)}


def zipped(files):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, text in files.items():
            z.writestr(name, text)
    return out.getvalue()


jar = open(demo_jar, "rb").read()
library = {"name": "brisklet.demo:demo-lib:1.0",
           "downloads": {"artifact": dict(serve("libraries/brisklet/demo/demo-lib/1.0/demo-lib-1.0.jar", jar),
                                          path="brisklet/demo/demo-lib/1.0/demo-lib-1.0.jar")}}
native_path = "brisklet/demo/demo-native/1.0/demo-native-1.0-natives-linux.jar"
native = {"name": "brisklet.demo:demo-native:1.0",
          "natives": {"linux": "natives-linux", "windows": "natives-windows"},
          "extract": {"exclude": ["META-INF/"]},
          "downloads": {"classifiers": {"natives-linux": dict(
              serve("libraries/" + native_path,
                    zipped({"META-INF/MANIFEST.MF": "Manifest-Version: 1.0\n", "libdemo.txt": "demo native\n"})),
              path=native_path)}}}
sound = b"demo asset\n"
sound_hash = hashlib.sha1(sound).hexdigest()
serve("assets/%s/%s" % (sound_hash[:2], sound_hash), sound)
index = json.dumps({"objects": {"minecraft/sounds/demo.ogg": {"hash": sound_hash, "size": len(sound)}}}).encode()
log_config = b'<?xml version="1.0" encoding="UTF-8"?>\n<Configuration status="WARN"/>\n'

manifest = {
    "id": "Demo-Modern",
    "type": "release",
    "mainClass": "brisklet.demo.DemoGame",
    "javaVersion": {"majorVersion": 11},
    "arguments": {
        "game": ["--username", "${auth_player_name}", "--version", "${version_name}",
                 "--gameDir", "${game_directory}", "--assetsDir", "${assets_root}",
                 "--assetIndex", "${assets_index_name}", "--uuid", "${auth_uuid}",
                 {"rules": [{"action": "allow", "features": {"is_demo_user": True}}], "value": "--demo"}],
        "jvm": [{"rules": [{"action": "allow", "os": {"name": "osx"}}], "value": ["-XstartOnFirstThread"]},
                "-Djava.library.path=${natives_directory}",
                "-Dminecraft.launcher.brand=${launcher_name}", "-cp", "${classpath}"],
    },
    "libraries": [library, native],
    "downloads": {"client": serve("vendor/Demo-Modern/client.jar", jar)},
    "logging": {"client": {"argument": "-Dlog4j.configurationFile=${path}", "type": "log4j2-xml",
                           "file": dict(serve("vendor/Demo-Modern/client-demo.xml", log_config),
                                        id="client-demo.xml")}},
    "assetIndex": dict(serve("vendor/Demo-Modern/demo-index.json", index), id="demo-index"),
    "assets": "demo-index",
}
with open(manifest_out, "w") as f:
    json.dump(manifest, f, indent=2)


def current_list():
    """The current version list: two versions to install, one refused, one of a kind not shown."""
    entries = []
    for vid, kind, released, digest_matches in (("1.20.1", "release", "2023-06-12T13:25:51+00:00", True),
                                               ("1.19.4", "release", "2023-03-14T12:56:18+00:00", False),
                                               ("23w43b", "snapshot", "2023-10-26T13:46:16+00:00", True),
                                               ("b1.7.3", "old_beta", "2011-07-07T22:00:00+00:00", True)):
        data = json.dumps(dict(manifest, id=vid), indent=2).encode()
        sha1 = hashlib.sha1(data if digest_matches else b"other bytes").hexdigest()
        entry = serve("meta/v1/packages/%s/%s.json" % (sha1, vid), data)
        entries.append({"id": vid, "type": kind, "url": entry["url"], "time": released, "releaseTime": released,
                        "sha1": sha1, "complianceLevel": 1})
    return {"latest": {"release": "1.20.1", "snapshot": "23w43b"}, "versions": entries}


serve("meta/mc/game/version_manifest_v2.json", json.dumps(current_list()).encode())
