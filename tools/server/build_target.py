#!/usr/bin/env python3
"""Prints the system and the machine a launcher build runs on, as its update
statement names them ("linux x86_64", "windows aarch64"), read from the
build's own header: an ELF file is a Linux build, a PE file a Windows one.

    build_target.py BUILD"""
import struct
import sys

ELF_MACHINES = {3: "i686", 62: "x86_64", 183: "aarch64", 40: "armv7l", 243: "riscv64"}
PE_MACHINES = {0x14C: "i686", 0x8664: "x86_64", 0xAA64: "aarch64"}


def target(head):
    if head[:4] == b"\x7fELF" and len(head) >= 20:
        byte_order = "<" if head[5] == 1 else ">"
        return "linux", ELF_MACHINES.get(struct.unpack(byte_order + "H", head[18:20])[0])
    if head[:2] == b"MZ" and len(head) >= 0x40:
        pe = struct.unpack("<I", head[0x3C:0x40])[0]
        if head[pe : pe + 4] == b"PE\0\0" and len(head) >= pe + 6:
            return "windows", PE_MACHINES.get(struct.unpack("<H", head[pe + 4 : pe + 6])[0])
    return None, None


def main():
    with open(sys.argv[1], "rb") as build:
        head = build.read(4096)
    system, machine = target(head)
    if not system or not machine:
        sys.exit(f"build_target.py: {sys.argv[1]} is no launcher build of a known system and machine")
    print(system, machine)


main()
