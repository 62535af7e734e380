#!/usr/bin/env python3
"""Writes a demo modpack and serves its files, for "导入整合包".

pack_data.py SERVED PACK_OUT: the pack (PACK_OUT, a .mrpack) needs the demo
server's 1.20.1 with Fabric 0.15.11 (tools/demo/loader_data.sh), names a
required mod, two optional files and one the client does not use, and
carries overrides with client-overrides over them. Its files are served
below SERVED/packfiles/HOST, where a development build fetches what a pack
names at https://HOST; the shader's first address is missing there, so it
comes from its second.
"""
import hashlib
import io
import json
import os
import sys
import zipfile

served, pack_out = sys.argv[1:3]


def zipped(files):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w") as z:
        for name, text in files.items():
            z.writestr(name, text)
    return out.getvalue()


def pack_file(path, data, addresses, client="required", served_at=None):
    """The index entry of a file; its bytes served at `served_at` (an address of the entry)."""
    if served_at is not None:
        host_and_path = addresses[served_at].removeprefix("https://")
        target = os.path.join(served, "packfiles", host_and_path)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(data)
    return {"path": path,
            "hashes": {"sha1": hashlib.sha1(data).hexdigest(), "sha512": hashlib.sha512(data).hexdigest()},
            "env": {"client": client, "server": "required"},
            "downloads": addresses, "fileSize": len(data)}


def mod(name):
    return zipped({"fabric.mod.json": json.dumps({"schemaVersion": 1, "id": name, "version": "1.0.0"})})


files = [
    pack_file("mods/demo-mod.jar", mod("demo-mod"),
              ["https://cdn.modrinth.com/data/DEMO0001/versions/1.0.0/demo-mod.jar"], served_at=0),
    pack_file("mods/demo-extra.jar", mod("demo-extra"),
              ["https://github.com/brisklet-demo/extra/releases/download/1.0.0/demo-extra.jar"],
              client="optional", served_at=0),
    pack_file("shaderpacks/demo-shader.zip", zipped({"shaders/demo.txt": "demo shader\n"}),
              ["https://cdn.modrinth.com/data/DEMO0002/versions/1.0.0/demo-shader.zip",
               "https://gitlab.com/brisklet-demo/shader/-/raw/main/demo-shader.zip"],
              client="optional", served_at=1),
    pack_file("mods/demo-server.jar", mod("demo-server"),
              ["https://cdn.modrinth.com/data/DEMO0003/versions/1.0.0/demo-server.jar"], client="unsupported"),
]
index = {"formatVersion": 1, "game": "minecraft", "versionId": "1.0.0", "name": "演示Fabric整合包",
         "summary": "Brisklet的演示整合包", "files": files,
         "dependencies": {"minecraft": "1.20.1", "fabric-loader": "0.15.11"}}
os.makedirs(os.path.dirname(os.path.abspath(pack_out)), exist_ok=True)
with open(pack_out, "wb") as f:
    f.write(zipped({"modrinth.index.json": json.dumps(index, ensure_ascii=False, indent=2),
                    "overrides/config/demo-mod.json": '{"greeting": "来自整合包的设置"}\n',
                    "overrides/options.txt": "lang:en_us\n",
                    "client-overrides/options.txt": "lang:zh_cn\n"}))
