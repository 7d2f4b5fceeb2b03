#!/usr/bin/env python3
"""A build tool: writes a picture's pixels as raw RGBA bytes, one byte a channel in that
order, alpha not premultiplied, which the program shows as its icon without decoding
anything at start-up. Bytes, not words, so the file means the same on every byte order;
and a script of the build machine, so a cross build runs nothing built for the target.

Reads what the build has: the PNGs rsvg-convert renders (8-bit RGB or RGBA, not
interlaced) and the program's own XPM picture (colours as #RRGGBB or None).

Usage: icon_pixels.py PICTURE OUTPUT
"""

import re
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PictureError(Exception):
    pass


def png_chunks(data):
    position = len(PNG_SIGNATURE)
    while position + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        yield kind, data[position + 8:position + 8 + length]
        position += 12 + length


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    if distances[0] <= distances[1] and distances[0] <= distances[2]:
        return left
    return up if distances[1] <= distances[2] else up_left


def unfiltered_rows(stream, width, height, channels):
    stride = width * channels
    previous = bytearray(stride)
    position = 0
    for _ in range(height):
        method = stream[position]
        row = bytearray(stream[position + 1:position + 1 + stride])
        position += 1 + stride
        for i in range(stride):
            left = row[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if method == 1:
                row[i] = (row[i] + left) & 0xFF
            elif method == 2:
                row[i] = (row[i] + up) & 0xFF
            elif method == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif method == 4:
                row[i] = (row[i] + paeth(left, up, up_left)) & 0xFF
            elif method != 0:
                raise PictureError(f"unknown PNG row filter {method}")
        yield bytes(row)
        previous = row


def png_pixels(data):
    header = None
    compressed = bytearray()
    for kind, body in png_chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        raise PictureError("no PNG header")
    width, height, depth, colour_type, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour_type)
    if depth != 8 or channels is None or interlace != 0:
        raise PictureError("not an 8-bit RGB or RGBA PNG without interlacing")
    pixels = bytearray()
    for row in unfiltered_rows(zlib.decompress(bytes(compressed)), width, height, channels):
        if channels == 4:
            pixels += row
        else:
            for i in range(0, len(row), 3):
                pixels += row[i:i + 3] + b"\xff"
    return width, height, bytes(pixels)


def xpm_colour(value):
    if value.lower() == "none":
        return b"\x00\x00\x00\x00"
    if re.fullmatch(r"#[0-9A-Fa-f]{6}", value):
        return bytes.fromhex(value[1:]) + b"\xff"
    raise PictureError(f"XPM colour {value} is neither #RRGGBB nor None")


def xpm_pixels(text):
    lines = re.findall(r'"([^"]*)"', text)
    if not lines:
        raise PictureError("no XPM values")
    width, height, colour_count, characters = (int(field) for field in lines[0].split()[:4])
    colours = {}
    for line in lines[1:1 + colour_count]:
        key, rest = line[:characters], line[characters:].split()
        if "c" not in rest[:-1]:
            raise PictureError(f"XPM colour line without a colour: {line}")
        colours[key] = xpm_colour(rest[rest.index("c") + 1])
    rows = lines[1 + colour_count:1 + colour_count + height]
    if len(rows) != height:
        raise PictureError("XPM has fewer rows than its header says")
    pixels = bytearray()
    for row in rows:
        if len(row) != width * characters:
            raise PictureError("XPM row of the wrong width")
        for x in range(0, len(row), characters):
            pixels += colours[row[x:x + characters]]
    return width, height, bytes(pixels)


def picture_pixels(path):
    with open(path, "rb") as picture:
        data = picture.read()
    if data.startswith(PNG_SIGNATURE):
        return png_pixels(data)
    if data.lstrip().startswith(b"/* XPM */"):
        return xpm_pixels(data.decode("ascii"))
    raise PictureError("neither PNG nor XPM")


def main(arguments):
    if len(arguments) != 3:
        print(f"usage: {arguments[0]} PICTURE OUTPUT", file=sys.stderr)
        return 2
    try:
        width, height, pixels = picture_pixels(arguments[1])
    except (OSError, PictureError, ValueError, KeyError, zlib.error) as error:
        print(f"{arguments[0]}: {arguments[1]}: {error}", file=sys.stderr)
        return 1
    if width != height or len(pixels) != width * height * 4:
        print(f"{arguments[0]}: no square picture in {arguments[1]}", file=sys.stderr)
        return 1
    with open(arguments[2], "wb") as output:
        output.write(pixels)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
