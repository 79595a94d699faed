#!/usr/bin/env python3
"""Reads back what Explorer, the task bar and the loader see of the Windows program:
its version block, its icon and its application manifest, from the resource script
(compiled first) or from the built executable.

    check_resources.py VERSION FILE.rc|FILE.exe [WINDRES]

A script is compiled to a .res file by the cross resource compiler; an executable's
resource directory is read as the loader reads it. Every value is checked as the
system reads it: UTF-16 strings, the icon directory and its images, the manifest's XML."""

import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24
LANGUAGE = 0x0419  # Russian
CODE_PAGE = 1251
ICON_SIZES = [16, 24, 32, 48, 256]
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"
STRINGS = {
    "FileDescription": None,  # any text naming the program
    "ProductName": "Том 3",
    "InternalName": "tom3",
    "OriginalFilename": "tom3.exe",
}


def read_id(data, offset):
    """A resource type or name: an ordinal (0xFFFF, number) or a UTF-16 string."""
    if struct.unpack_from("<H", data, offset)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, offset + 2)[0], offset + 4
    end = offset
    while struct.unpack_from("<H", data, end)[0] != 0:
        end += 2
    return data[offset:end].decode("utf-16-le"), end + 2


def resources(res):
    """(type, name, language, data) of each resource in a .res file."""
    out = []
    offset = 0
    while offset + 8 <= len(res):
        size, header = struct.unpack_from("<II", res, offset)
        kind, at = read_id(res, offset + 8)
        name, at = read_id(res, at)
        at = (at + 3) & ~3
        language = struct.unpack_from("<IHH", res, at)[2]
        start = offset + header
        if size or kind:
            out.append((kind, name, language, res[start:start + size]))
        offset = (start + size + 3) & ~3
    return out


def pe_resources(image):
    """(type, name, language, data) of each resource of a PE executable, from its
    resource directory: types, then names, then languages."""
    pe = struct.unpack_from("<I", image, 0x3C)[0]
    sections, optional_size = struct.unpack_from("<H12xH", image, pe + 6)
    optional = pe + 24
    magic = struct.unpack_from("<H", image, optional)[0]
    directories = optional + (112 if magic == 0x20B else 96)
    root_rva = struct.unpack_from("<I", image, directories + 2 * 8)[0]
    table = optional + optional_size

    def file_offset(rva):
        for i in range(sections):
            size, address, _, raw = struct.unpack_from("<IIII", image, table + 40 * i + 8)
            if address <= rva < address + max(size, 1):
                return rva - address + raw
        raise ValueError("address outside the sections")

    base = file_offset(root_rva)

    def entries(offset):
        named, numbered = struct.unpack_from("<HH", image, base + offset + 12)
        for i in range(named + numbered):
            ident, target = struct.unpack_from("<II", image, base + offset + 16 + 8 * i)
            if ident & 0x80000000:
                length = struct.unpack_from("<H", image, base + (ident & 0x7FFFFFFF))[0]
                start = base + (ident & 0x7FFFFFFF) + 2
                ident = image[start:start + 2 * length].decode("utf-16-le")
            yield ident, target

    out = []
    for kind, names in entries(0):
        for name, languages in entries(names & 0x7FFFFFFF):
            for language, leaf in entries(languages & 0x7FFFFFFF):
                rva, size = struct.unpack_from("<II", image, base + leaf)
                start = file_offset(rva)
                out.append((kind, name, language, image[start:start + size]))
    return out


def version_block(data, offset=0):
    """One block of a version resource: (key, value, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, offset)
    key, at = read_id(data, offset + 6)
    at = (at - offset + 3 & ~3) + offset
    value_bytes = value_length * 2 if kind == 1 else value_length
    value = data[at:at + value_bytes]
    at = (at + value_bytes - offset + 3 & ~3) + offset
    children = []
    while at < offset + length:
        child = version_block(data, at)
        children.append(child[:3])
        at = (child[3] - offset + 3 & ~3) + offset
    return key, value, children, offset + length


def check_version(data, version, fail):
    key, fixed, children, _ = version_block(data)
    numbers = [int(v) for v in version.split(".")]
    want = ((numbers[0] << 16) | numbers[1], (numbers[2] << 16) | numbers[3])
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed)
    if key != "VS_VERSION_INFO" or signature != 0xFEEF04BD:
        fail("no version block")
    if (file_ms, file_ls) != want or (product_ms, product_ls) != want:
        fail(f"file or product version is not {version}")
    blocks = {k: (v, c) for k, v, c in children}
    tables = blocks.get("StringFileInfo", (b"", []))[1]
    wanted_table = "%04X%04X" % (LANGUAGE, CODE_PAGE)
    if [k for k, _, _ in tables] != [wanted_table]:
        fail(f"the strings are not one table {wanted_table}: {[k for k, _, _ in tables]}")
    strings = {k: v.decode("utf-16-le").rstrip("\0") for t in tables for k, v, _ in t[2]}
    for name, value in dict(STRINGS, FileVersion=version, ProductVersion=version).items():
        if not strings.get(name) or (value is not None and strings[name] != value):
            fail(f"{name} is {strings.get(name)!r}, not {value!r}")
    translation = [v for k, v, _ in blocks.get("VarFileInfo", (b"", []))[1] if k == "Translation"]
    if translation != [struct.pack("<HH", LANGUAGE, CODE_PAGE)]:
        fail("the translation is not Russian in code page 1251")
    return strings


def check_icon(resources_by_type, fail):
    groups = resources_by_type.get(RT_GROUP_ICON, [])
    if len(groups) != 1:
        return fail("not one main icon")
    group = groups[0][3]
    count = struct.unpack_from("<HHH", group)[2]
    images = {name: data for _, name, _, data in resources_by_type.get(RT_ICON, [])}
    sizes = []
    for i in range(count):
        width, height, colours, _, planes, bits, size, ident = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        width, height = width or 256, height or 256
        image = images.get(ident, b"")
        if width != height or bits != 32 or colours != 0 or len(image) != size:
            fail(f"icon image {i} is {width} x {height} in {bits} bits")
        if image.startswith(b"\x89PNG"):
            w, h, depth, kind = struct.unpack_from(">IIBB", image, 16)
            ok = (w, h) == (width, height) and depth == 8 and kind == 6  # RGBA
        else:
            _, w, h, _, depth = struct.unpack_from("<IiiHH", image)
            ok = (w, h) == (width, 2 * height) and depth == 32
        if not ok:
            fail(f"icon image {i} does not hold {width} x {height} pixels in 32-bit colour")
        sizes.append(width)
    if sorted(sizes) != ICON_SIZES:
        fail(f"icon sizes are {sorted(sizes)}, not {ICON_SIZES}")
    return sizes


def check_manifest(resources_by_type, version, fail):
    manifests = resources_by_type.get(RT_MANIFEST, [])
    if [name for _, name, _, _ in manifests] != [1]:
        return fail("no manifest for process creation (RT_MANIFEST 1)")
    root = ET.fromstring(manifests[0][3])
    identity = [el for el in root if el.tag.endswith("}assemblyIdentity")]
    if not identity or identity[0].get("version") != version:
        fail("the manifest's version is not " + version)
    settings = {el.tag.split("}")[-1]: (el.text or "").strip() for el in root.iter()}
    for tag, value in (("dpiAwareness", "PerMonitorV2"), ("activeCodePage", "UTF-8")):
        if settings.get(tag) != value:
            fail(f"manifest {tag} is {settings.get(tag)!r}, not {value!r}")
    systems = [el.get("Id") for el in root.iter() if el.tag.endswith("supportedOS")]
    if WINDOWS_10_AND_11 not in systems:
        fail("the manifest does not name Windows 10 and 11")


def main():
    version, source = sys.argv[1], sys.argv[2]
    windres = sys.argv[3] if len(sys.argv) > 3 else "x86_64-w64-mingw32-windres"
    failures = []
    if source.endswith(".rc"):
        with tempfile.TemporaryDirectory() as work:
            res = os.path.join(work, "tom3.res")
            subprocess.run([windres, "--preprocessor=cpp", "-O", "res", "-o", res, os.path.basename(source)],
                           cwd=os.path.dirname(source), check=True)
            with open(res, "rb") as f:
                found = resources(f.read())
    else:
        with open(source, "rb") as f:
            found = pe_resources(f.read())
    by_type = {}
    for entry in found:
        by_type.setdefault(entry[0], []).append(entry)
    for kind, _, language, _ in found:
        if kind in (RT_GROUP_ICON, RT_VERSION) and language != LANGUAGE:
            failures.append(f"resource of type {kind} is not in Russian")
    versions = by_type.get(RT_VERSION, [])
    if len(versions) != 1:
        failures.append("not one version block")
    else:
        strings = check_version(versions[0][3], version, failures.append)
        print("version block:", ", ".join(f"{k}={v}" for k, v in sorted(strings.items())))
    print("icon sizes:", check_icon(by_type, failures.append))
    check_manifest(by_type, version, failures.append)
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
