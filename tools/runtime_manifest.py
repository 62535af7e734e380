#!/usr/bin/env python3
"""Makes a Java runtime component manifest, in the vendor's form, from a Java
installed on this machine, and the files it names.

usage: runtime_manifest.py JAVA_HOME SERVED_FOLDER URL_BASE [--lzma-max BYTES] [PART ...]

Every file of JAVA_HOME (or of its top-level PARTs only) is copied to
SERVED_FOLDER/<sha1>, with its lzma form (`xz --format=lzma`) beside it as
<sha1>.lzma when it is over 4 KB, not already compressed and at most
--lzma-max bytes; both are given at URL_BASE/<name>. A link that stays inside
JAVA_HOME stays a link; one that leaves it becomes the file it points to
(dangling ones are left out). The manifest goes to standard output.
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

COMPRESSED = (".zip", ".jar", ".jmod", ".gz", ".png", ".jpg")


def download(path, name, url_base, served):
    with open(path, "rb") as f:
        data = f.read()
    sha1 = hashlib.sha1(data).hexdigest()
    target = os.path.join(served, sha1 + name)
    if not os.path.exists(target):
        if name:
            with open(path, "rb") as source, open(target, "wb") as out:
                subprocess.run(["xz", "--format=lzma", "-c"], stdin=source, stdout=out, check=True)
        else:
            shutil.copyfile(path, target)
    with open(target, "rb") as f:
        stored = f.read()
    return {"sha1": hashlib.sha1(stored).hexdigest(), "size": len(stored), "url": url_base + "/" + sha1 + name}


def entry(home, path, url_base, served, lzma_max):
    real = os.path.realpath(path)
    if os.path.islink(path) and real.startswith(os.path.realpath(home) + os.sep):
        return {"type": "link", "target": os.readlink(path) if not os.path.isabs(os.readlink(path))
                else os.path.relpath(real, os.path.dirname(path))}
    if os.path.isdir(real):
        return {"type": "directory"}
    if not os.path.isfile(real):
        return None
    downloads = {"raw": download(real, "", url_base, served)}
    size = os.path.getsize(real)
    if 4096 < size <= lzma_max and not real.endswith(COMPRESSED):
        downloads["lzma"] = download(real, ".lzma", url_base, served)
    return {"type": "file", "executable": os.access(real, os.X_OK), "downloads": downloads}


def main(argv):
    args = [a for a in argv]
    lzma_max = float("inf")
    if "--lzma-max" in args:
        at = args.index("--lzma-max")
        lzma_max = int(args[at + 1])
        del args[at:at + 2]
    home, served, url_base, parts = args[0], args[1], args[2].rstrip("/"), args[3:]
    os.makedirs(served, exist_ok=True)
    files = {}
    for top in sorted(parts or os.listdir(home)):
        start = os.path.join(home, top)
        walk = [(start, [], [])] if not os.path.isdir(start) or os.path.islink(start) else os.walk(start)
        for folder, dirs, names in walk:
            dirs.sort()
            for path in [folder] + [os.path.join(folder, n) for n in sorted(names + [d for d in dirs if os.path.islink(os.path.join(folder, d))])]:
                made = entry(home, path, url_base, served, lzma_max)
                if made:
                    files[os.path.relpath(path, home)] = made
    json.dump({"files": files}, sys.stdout, indent=1)


if __name__ == "__main__":
    main(sys.argv[1:])
