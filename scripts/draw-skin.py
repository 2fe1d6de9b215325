#!/usr/bin/env python3
"""Draws Vek desk's own plain skin: the pictures under Skin/Default/, the
numbered resource pictures under Skin/Resource/, the emoticons under Face/
and the request sound under vocality/.

Python standard library only; the login labels are drawn from the installed
UI font (fonts-wqy-microhei). The output is deterministic: running the script
twice writes the same bytes. Skin/README.md describes what each file is for.

Usage: scripts/draw-skin.py [repository root]
"""
import math
import pathlib
import struct
import sys
import wave
import zlib

# ---------------------------------------------------------------- encoders

KEY = (255, 0, 255)  # transparent colour of every skin .bmp


def bmp_bytes(canvas):
    """24-bit bottom-up BMP; pixels with alpha below one half become KEY."""
    row_size = (canvas.width * 3 + 3) // 4 * 4
    rows = []
    for y in reversed(range(canvas.height)):
        row = bytearray()
        for x in range(canvas.width):
            r, g, b, a = canvas.at(x, y)
            row += bytes((b, g, r)) if a >= 128 else bytes(KEY[::-1])
        rows.append(bytes(row.ljust(row_size, b"\0")))
    image = b"".join(rows)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.width, canvas.height, 1, 24, 0,
                       len(image), 2835, 2835, 0, 0)
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(image), 0, 0, 14 + len(info))
    return header + info + image


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_bytes(canvas):
    """8-bit RGBA PNG with the alpha channel kept."""
    raw = b"".join(b"\0" + bytes(v for x in range(canvas.width) for v in canvas.at(x, y))
                   for y in range(canvas.height))
    header = struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header)
            + png_chunk(b"IDAT", zlib.compress(raw, 9)) + png_chunk(b"IEND", b""))


def gif_palette(frames):
    """Every opaque colour of the frames (quantised when there are too many)."""
    def colours(step):
        return sorted({tuple(c // step * step for c in frame.at(x, y)[:3])
                       for frame in frames for y in range(frame.height)
                       for x in range(frame.width) if frame.at(x, y)[3] >= 128})
    step = 1
    while len(colours(step)) > 255:
        step *= 2
    return step, colours(step)


def gif_lzw(indices):
    """LZW stream of 8-bit literals; a clear code every 250 keeps codes 9 bits wide."""
    clear, end = 256, 257
    codes = []
    for start in range(0, len(indices), 250):
        codes.append(clear)
        codes.extend(indices[start:start + 250])
    codes.append(end)
    bits = 0
    count = 0
    out = bytearray()
    for code in codes:
        bits |= code << count
        count += 9
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = b"".join(bytes((len(out[i:i + 255]),)) + out[i:i + 255] for i in range(0, len(out), 255))
    return b"\x08" + blocks + b"\0"


def gif_bytes(frames, delay_cs=0):
    """GIF89a; index 0 is transparent; several frames loop for ever."""
    step, colours = gif_palette(frames)
    table = [(255, 255, 255)] + colours
    table += [(0, 0, 0)] * (256 - len(table))
    lookup = {c: i + 1 for i, c in enumerate(colours)}
    width, height = frames[0].width, frames[0].height
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF7, 0, 0))
    out += b"".join(bytes(c) for c in table)
    if len(frames) > 1:
        out += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\0\0\0"
    for frame in frames:
        indices = [lookup[tuple(c // step * step for c in frame.at(x, y)[:3])]
                   if frame.at(x, y)[3] >= 128 else 0
                   for y in range(height) for x in range(width)]
        out += b"\x21\xF9\x04\x09" + struct.pack("<H", delay_cs) + b"\0\0"
        out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0) + gif_lzw(indices)
    return bytes(out + b"\x3B")


# ------------------------------------------------------------------ text

UI_FONT = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"  # what the client's 宋体 resolves to
UI_FONT_PX = 12  # 9 pt at 96 dpi


class TrueTypeFont:
    """The first face of a TrueType file or collection: character map, advances
    and glyph outlines (quadratic contours), enough to draw a few labels."""

    def __init__(self, path):
        data = pathlib.Path(path).read_bytes()
        base = struct.unpack_from(">I", data, 12)[0] if data[:4] == b"ttcf" else 0
        count = struct.unpack_from(">H", data, base + 4)[0]
        self.data, self.tables = data, {}
        for n in range(count):
            tag, _, offset, _ = struct.unpack_from(">4sIII", data, base + 12 + 16 * n)
            self.tables[tag.decode("latin-1")] = offset
        head = self.tables["head"]
        self.units = struct.unpack_from(">H", data, head + 18)[0]
        self.long_loca = struct.unpack_from(">h", data, head + 50)[0] == 1
        self.metrics = struct.unpack_from(">H", data, self.tables["hhea"] + 34)[0]

    def glyph_index(self, char):
        cmap = self.tables["cmap"]
        for n in range(struct.unpack_from(">H", self.data, cmap + 2)[0]):
            platform, encoding, offset = struct.unpack_from(">HHI", self.data, cmap + 4 + 8 * n)
            table = cmap + offset
            if (platform, encoding) in ((3, 1), (0, 3)) and struct.unpack_from(">H", self.data, table)[0] == 4:
                return self._format4(table, ord(char))
        raise ValueError("the font has no Unicode character map")

    def _format4(self, table, code):
        segments = struct.unpack_from(">H", self.data, table + 6)[0] // 2
        ends = table + 14
        starts = ends + 2 * segments + 2
        deltas, ranges = starts + 2 * segments, starts + 4 * segments
        for n in range(segments):
            end, start = (struct.unpack_from(">H", self.data, at + 2 * n)[0] for at in (ends, starts))
            if not start <= code <= end:
                continue
            delta = struct.unpack_from(">h", self.data, deltas + 2 * n)[0]
            offset = struct.unpack_from(">H", self.data, ranges + 2 * n)[0]
            if offset == 0:
                return (code + delta) & 0xFFFF
            glyph = struct.unpack_from(">H", self.data, ranges + 2 * n + offset + 2 * (code - start))[0]
            return (glyph + delta) & 0xFFFF if glyph else 0
        return 0

    def advance(self, glyph):
        hmtx = self.tables["hmtx"]
        return struct.unpack_from(">H", self.data, hmtx + 4 * min(glyph, self.metrics - 1))[0]

    def contours(self, glyph):
        """Closed polylines in font units (y up), quadratic curves flattened."""
        loca, fmt = self.tables["loca"], (">I", 4) if self.long_loca else (">H", 2)
        start, end = (struct.unpack_from(fmt[0], self.data, loca + fmt[1] * (glyph + k))[0] for k in (0, 1))
        if not self.long_loca:
            start, end = start * 2, end * 2
        if start == end:
            return []
        at = self.tables["glyf"] + start
        count = struct.unpack_from(">h", self.data, at)[0]
        return self._simple(at, count) if count >= 0 else self._composite(at + 10)

    def _simple(self, at, count):
        ends = struct.unpack_from(f">{count}H", self.data, at + 10)
        points = ends[-1] + 1 if count else 0
        at += 10 + 2 * count
        at += 2 + struct.unpack_from(">H", self.data, at)[0]
        flags = []
        while len(flags) < points:
            flag = self.data[at]
            at += 1
            repeat = 1
            if flag & 8:
                repeat += self.data[at]
                at += 1
            flags += [flag] * repeat
        xs, at = self._coordinates(flags[:points], at, 2, 16)
        ys, at = self._coordinates(flags[:points], at, 4, 32)
        outlines, first = [], 0
        for last in ends:
            outlines.append(flatten([(xs[k], ys[k], flags[k] & 1) for k in range(first, last + 1)]))
            first = last + 1
        return outlines

    def _coordinates(self, flags, at, short_bit, same_bit):
        values, value = [], 0
        for flag in flags:
            if flag & short_bit:
                step = self.data[at]
                at += 1
                value += step if flag & same_bit else -step
            elif not flag & same_bit:
                value += struct.unpack_from(">h", self.data, at)[0]
                at += 2
            values.append(value)
        return values, at

    def _composite(self, at):
        outlines = []
        while True:
            flags, glyph = struct.unpack_from(">HH", self.data, at)
            at += 4
            if flags & 1:
                dx, dy = struct.unpack_from(">hh", self.data, at)
                at += 4
            else:
                dx, dy = struct.unpack_from(">bb", self.data, at)
                at += 2
            at += 2 if flags & 8 else 4 if flags & 0x40 else 8 if flags & 0x80 else 0
            outlines += [[(x + dx, y + dy) for x, y in outline] for outline in self.contours(glyph)]
            if not flags & 0x20:
                return outlines


def flatten(points):
    """A contour of on- and off-curve points as a polyline (8 steps per curve)."""
    if not any(on for _, _, on in points):
        points = [((x0 + x1) / 2, (y0 + y1) / 2, 1) for (x0, y0, _), (x1, y1, _) in zip(points, points[1:] + points[:1])]
    begin = next(k for k, (_, _, on) in enumerate(points) if on)
    points = points[begin:] + points[:begin + 1]
    line, control = [points[0][:2]], None
    for x, y, on in points[1:]:
        if not on:
            if control:
                middle = ((control[0] + x) / 2, (control[1] + y) / 2)
                line += quadratic(line[-1], control, middle)
            control = (x, y)
        elif control:
            line += quadratic(line[-1], control, (x, y))
            control = None
        else:
            line.append((x, y))
    return line


def quadratic(p0, p1, p2, steps=8):
    return [((1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0],
             (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1])
            for t in (k / steps for k in range(1, steps + 1))]


def text_width(font, text, px=UI_FONT_PX):
    return sum(font.advance(font.glyph_index(ch)) for ch in text) * px / font.units


def draw_text(c, font, text, x, baseline, colour, px=UI_FONT_PX):
    """Text with its baseline at `baseline`, anti-aliased by 4 x 4 samples (non-zero winding)."""
    scale = px / font.units
    pen = x
    for ch in text:
        glyph = font.glyph_index(ch)
        edges = [((pen + x0 * scale, baseline - y0 * scale), (pen + x1 * scale, baseline - y1 * scale))
                 for outline in font.contours(glyph) for (x0, y0), (x1, y1) in zip(outline, outline[1:] + outline[:1])]
        if edges:
            fill_edges(c, edges, colour)
        pen += font.advance(glyph) * scale


def fill_edges(c, edges, colour):
    xs = [p[0] for edge in edges for p in edge]
    ys = [p[1] for edge in edges for p in edge]
    for py in range(math.floor(min(ys)), math.ceil(max(ys))):
        rows = [winding_spans(edges, py + (k + 0.5) / 4) for k in range(4)]
        for px in range(math.floor(min(xs)), math.ceil(max(xs))):
            hits = sum(inside_spans(spans, px + (k + 0.5) / 4) for spans in rows for k in range(4))
            c.blend(px, py, colour, hits / 16)


def winding_spans(edges, y):
    """Where the non-zero winding rule turns on and off along the row y, sorted crossings."""
    crossings = sorted((x0 + (y - y0) * (x1 - x0) / (y1 - y0), 1 if y1 > y0 else -1)
                       for (x0, y0), (x1, y1) in edges if min(y0, y1) <= y < max(y0, y1))
    spans, winding, begin = [], 0, None
    for x, direction in crossings:
        before, winding = winding, winding + direction
        if before == 0 and winding != 0:
            begin = x
        elif before != 0 and winding == 0:
            spans.append((begin, x))
    return spans


def inside_spans(spans, x):
    return any(begin <= x < end for begin, end in spans)


# ------------------------------------------------------------------ canvas

class Canvas:
    """RGBA pixels with 'over' blending; shapes are anti-aliased by 4 x 4 samples."""

    def __init__(self, width, height, fill=None):
        self.width, self.height = width, height
        start = (*fill, 255) if fill else (0, 0, 0, 0)
        self.pixels = [start] * (width * height)

    def at(self, x, y):
        return self.pixels[y * self.width + x]

    def blend(self, x, y, colour, alpha=1.0):
        if not (0 <= x < self.width and 0 <= y < self.height) or alpha <= 0:
            return
        r, g, b, a = self.at(x, y)
        below = a / 255 * (1 - alpha)
        total = alpha + below
        mixed = tuple(round((c * alpha + d * below) / total) for c, d in zip(colour, (r, g, b)))
        self.pixels[y * self.width + x] = (*mixed, round(total * 255))

    def fill(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.blend(xx, yy, colour)

    def clear(self, x, y, w, h):
        for yy in range(max(y, 0), min(y + h, self.height)):
            for xx in range(max(x, 0), min(x + w, self.width)):
                self.pixels[yy * self.width + xx] = (0, 0, 0, 0)

    def frame(self, x, y, w, h, colour):
        self.fill(x, y, w, 1, colour)
        self.fill(x, y + h - 1, w, 1, colour)
        self.fill(x, y, 1, h, colour)
        self.fill(x + w - 1, y, 1, h, colour)

    def vgradient(self, x, y, w, h, top, bottom):
        for row in range(h):
            self.fill(x, y + row, w, 1, mix(top, bottom, row / max(h - 1, 1)))

    def hgradient(self, x, y, w, h, left, right):
        for column in range(w):
            self.fill(x + column, y, 1, h, mix(left, right, column / max(w - 1, 1)))

    def shape(self, inside, box, colour):
        """Paints the points for which inside(px, py) holds, within box (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = (math.floor(box[0]), math.floor(box[1]), math.ceil(box[2]), math.ceil(box[3]))
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4))
                self.blend(x, y, colour, hits / 16)

    def disc(self, cx, cy, r, colour):
        self.shape(lambda px, py: (px - cx) ** 2 + (py - cy) ** 2 <= r * r,
                   (cx - r, cy - r, cx + r, cy + r), colour)

    def ring(self, cx, cy, r, thickness, colour):
        inner = r - thickness
        self.shape(lambda px, py: inner * inner <= (px - cx) ** 2 + (py - cy) ** 2 <= r * r,
                   (cx - r, cy - r, cx + r, cy + r), colour)

    def arc(self, cx, cy, r, thickness, start, stop, colour):
        """Part of a ring, angles in degrees, 0 to the right, growing clockwise."""
        def inside(px, py):
            angle = math.degrees(math.atan2(py - cy, px - cx)) % 360
            return start <= angle <= stop and (r - thickness) ** 2 <= (px - cx) ** 2 + (py - cy) ** 2 <= r * r
        self.shape(inside, (cx - r, cy - r, cx + r, cy + r), colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A stroke with round ends between two points (pixel centres at .5)."""
        def inside(px, py):
            dx, dy = x1 - x0, y1 - y0
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / (dx * dx + dy * dy or 1)))
            return (px - x0 - t * dx) ** 2 + (py - y0 - t * dy) ** 2 <= width * width / 4
        pad = width / 2 + 1
        self.shape(inside, (min(x0, x1) - pad, min(y0, y1) - pad, max(x0, x1) + pad, max(y0, y1) + pad), colour)

    def polygon(self, points, colour):
        def inside(px, py):
            crossings = False
            for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
                if (ay > py) != (by > py) and px < ax + (py - ay) * (bx - ax) / (by - ay):
                    crossings = not crossings
            return crossings
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.shape(inside, (min(xs), min(ys), max(xs), max(ys)), colour)

    def round_rect(self, x, y, w, h, radius, colour):
        def inside(px, py):
            cx = min(max(px, x + radius), x + w - radius)
            cy = min(max(py, y + radius), y + h - radius)
            return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius and x <= px <= x + w and y <= py <= y + h
        self.shape(inside, (x, y, x + w, y + h), colour)

    def paste(self, other, x, y):
        for yy in range(other.height):
            for xx in range(other.width):
                r, g, b, a = other.at(xx, yy)
                self.blend(x + xx, y + yy, (r, g, b), a / 255)

    def map_opaque(self, change):
        self.pixels = [(*change(p[:3]), p[3]) if p[3] else p for p in self.pixels]


def mix(a, b, t):
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def hex_rgb(value):
    return ((value >> 16) & 255, (value >> 8) & 255, value & 255)


def strip(frames):
    """Frames side by side, left to right."""
    out = Canvas(sum(f.width for f in frames), max(f.height for f in frames))
    x = 0
    for frame in frames:
        out.paste(frame, x, 0)
        x += frame.width
    return out


# ------------------------------------------------------------------ colours

TITLE_TOP, TITLE_BOTTOM = hex_rgb(0x5A9CE2), hex_rgb(0x3F84CF)
BORDER = hex_rgb(0x7D9CC4)
EDGE = hex_rgb(0xC9D6E6)
PANEL = hex_rgb(0xF2F6FB)
PANEL_DEEP = hex_rgb(0xE3ECF7)
WHITE = (255, 255, 255)
INK = hex_rgb(0x46566B)
ACCENT = hex_rgb(0x4A90D9)
ONLINE, BUSY, AWAY, OFFLINE = hex_rgb(0x3DB54A), hex_rgb(0xE0483B), hex_rgb(0xF2B628), hex_rgb(0x9AA3AE)
NOTICE = hex_rgb(0xF29B38)
GRID = hex_rgb(0xDFE6F6)  # the emoticon picker's grid background
TITLE_ROWS = 26

BUTTON_STATES = {  # border, gradient top, gradient bottom
    "normal": (hex_rgb(0x9DB3CF), hex_rgb(0xFDFEFF), hex_rgb(0xDFE9F5)),
    "hover": (hex_rgb(0x4A90D9), hex_rgb(0xFFFFFF), hex_rgb(0xCFE3FA)),
    "pressed": (hex_rgb(0x3A78BE), hex_rgb(0xC6DBF3), hex_rgb(0xE6EFFA)),
    "disabled": (hex_rgb(0xC4CAD2), hex_rgb(0xF6F7F9), hex_rgb(0xECEEF1)),
}
STATES = ("normal", "hover", "pressed", "disabled")


def greyed(colour):
    level = round(0.3 * colour[0] + 0.59 * colour[1] + 0.11 * colour[2])
    return mix((level,) * 3, WHITE, 0.45)


def title_band(canvas, x, w, rows=TITLE_ROWS):
    canvas.vgradient(x, 0, w, rows, TITLE_TOP, TITLE_BOTTOM)


# ------------------------------------------------------------------ buttons

def gradient_frame(w, h, state):
    """A push-button face: 1-pixel border, rounded corners, gentle vertical gradient."""
    border, top, bottom = BUTTON_STATES[state]
    c = Canvas(w, h)
    c.round_rect(0, 0, w, h, 2.5, border)
    inner = Canvas(w - 2, h - 2)
    inner.vgradient(0, 0, w - 2, h - 2, top, bottom)
    inner.clear(0, 0, 1, 1)
    inner.clear(w - 3, 0, 1, 1)
    inner.clear(0, h - 3, 1, 1)
    inner.clear(w - 3, h - 3, 1, 1)
    c.paste(inner, 1, 1)
    return c


def highlight_frame(w, h, state):
    """Background of a glyph button: transparent, a soft square under the mouse."""
    c = Canvas(w, h)
    if state == "hover":
        c.round_rect(0, 0, w, h, 3, hex_rgb(0xA9C9EE))
        c.round_rect(1, 1, w - 2, h - 2, 2.5, hex_rgb(0xE6F0FC))
    elif state == "pressed":
        c.round_rect(0, 0, w, h, 3, hex_rgb(0x7FA9DA))
        c.round_rect(1, 1, w - 2, h - 2, 2.5, hex_rgb(0xCCDEF4))
    return c


def caption_frame(w, h, state, hot):
    """Background of a title-bar button: transparent, a square of colour `hot` under the mouse."""
    c = Canvas(w, h)
    if state in ("hover", "pressed"):
        c.round_rect(0, 0, w, h, 2, hot if state == "hover" else mix(hot, (0, 0, 0), 0.25))
    return c


def tab_frame(w, h, state):
    """A tab with a rounded top; the pressed frame is the chosen tab."""
    c = Canvas(w, h)
    if state == "pressed":
        c.round_rect(0, 0, w, h + 4, 3, hex_rgb(0x9DB3CF))
        c.vgradient(1, 1, w - 2, h - 1, WHITE, hex_rgb(0xF4F8FD))
        c.fill(2, 1, w - 4, 2, ACCENT)
    else:
        border, top, bottom = BUTTON_STATES[state]
        c.round_rect(0, 0, w, h + 4, 3, border)
        c.vgradient(1, 1, w - 2, h - 1, top, bottom)
    c.clear(0, 0, 1, 1)
    c.clear(w - 1, 0, 1, 1)
    return c


def side_tab_frame(w, h, state):
    """A row of a vertical tab column; the pressed frame is the chosen row."""
    c = Canvas(w, h, hex_rgb(0xF5F6F8))
    if state == "hover":
        c.fill(0, 0, w, h, hex_rgb(0xE8F1FC))
    elif state == "pressed":
        c.fill(0, 0, w, h, WHITE)
        c.fill(0, 0, 3, h, ACCENT)
    c.fill(0, h - 1, w, 1, hex_rgb(0xE2E6EC))
    return c


def button_strip(w, h, face, glyph=None, glyph_box=None):
    """Four frames (normal, hover, pressed, disabled) of a face with an optional glyph."""
    frames = []
    for state in STATES:
        c = face(w, h, state)
        if glyph:
            gx, gy, gw, gh = glyph_box or (0, 0, w, h)
            shift = 1 if state == "pressed" and face is highlight_frame else 0
            layer = Canvas(w, h)
            glyph(layer, gx + shift, gy + shift, gw, gh)
            if state == "disabled":
                layer.map_opaque(greyed)
            c.paste(layer, 0, 0)
        frames.append(c)
    return strip(frames)


def check_strip(size, round_box):
    """Box of a check box or radio button: normal, hover, checked, disabled."""
    frames = []
    for state in STATES:
        border, top, bottom = BUTTON_STATES["hover" if state == "hover" else
                                            "disabled" if state == "disabled" else "normal"]
        c = Canvas(size, size)
        r = size / 2
        if round_box:
            c.disc(r, r, r, border)
            c.disc(r, r, r - 1, mix(top, bottom, 0.5))
        else:
            c.fill(0, 0, size, size, border)
            c.vgradient(1, 1, size - 2, size - 2, WHITE, bottom)
        if state == "pressed":
            if round_box:
                c.disc(r, r, r * 0.42, ACCENT)
            else:
                c.line(size * 0.25, size * 0.52, size * 0.43, size * 0.72, 1.8, ACCENT)
                c.line(size * 0.43, size * 0.72, size * 0.76, size * 0.28, 1.8, ACCENT)
        frames.append(c)
    return strip(frames)


# ------------------------------------------------------------------- glyphs
# Each glyph draws into the box (x, y, w, h) of a transparent layer.

def g_minimise(c, x, y, w, h, ink=WHITE):
    c.fill(x + 2, y + h - 3, w - 4, 2, ink)


def g_maximise(c, x, y, w, h, ink=WHITE):
    c.frame(x + 2, y + 1, w - 4, h - 2, ink)
    c.fill(x + 2, y + 2, w - 4, 1, ink)


def g_restore(c, x, y, w, h, ink=WHITE):
    c.frame(x + 4, y + 1, w - 6, h - 4, ink)
    c.clear(x + 3, y + 4, w - 6, h - 5)
    c.frame(x + 2, y + 3, w - 6, h - 4, ink)


def g_cross(c, x, y, w, h, ink=WHITE, width=1.6):
    s = min(w, h) * 0.34
    cx, cy = x + w / 2, y + h / 2
    c.line(cx - s, cy - s, cx + s, cy + s, width, ink)
    c.line(cx - s, cy + s, cx + s, cy - s, width, ink)


def g_menu(c, x, y, w, h, ink=WHITE):
    c.polygon([(x + w * 0.25, y + h * 0.35), (x + w * 0.75, y + h * 0.35), (x + w * 0.5, y + h * 0.7)], ink)


def g_swap(c, x, y, w, h, ink=WHITE):
    c.frame(x, y, w, h, ink)
    c.fill(x, y, w, 2, ink)


def g_triangle(direction, ink=INK):
    def draw(c, x, y, w, h):
        points = {"left": [(x + w, y), (x + w, y + h), (x, y + h / 2)],
                  "right": [(x, y), (x, y + h), (x + w, y + h / 2)],
                  "down": [(x, y), (x + w, y), (x + w / 2, y + h)],
                  "up": [(x, y + h), (x + w, y + h), (x + w / 2, y)]}[direction]
        c.polygon(points, ink)
    return draw


def g_magnifier(c, x, y, w, h, ink=INK):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.ring(ox + s * 0.42, oy + s * 0.42, s * 0.3, max(1.4, s * 0.09), ink)
    c.line(ox + s * 0.63, oy + s * 0.63, ox + s * 0.86, oy + s * 0.86, max(2.0, s * 0.13), ink)


def g_person(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.disc(ox + s * 0.5, oy + s * 0.32, s * 0.21, ink)
    c.shape(lambda px, py: ((px - ox - s * 0.5) / (s * 0.4)) ** 2 + ((py - oy - s * 0.98) / (s * 0.45)) ** 2 <= 1
            and py <= oy + s * 0.94, (ox, oy + s * 0.5, ox + s, oy + s), ink)


def g_group(c, x, y, w, h, ink=ACCENT):
    g_person(c, x + w * 0.22, y, w * 0.7, h * 0.8, mix(ink, WHITE, 0.45))
    g_person(c, x, y + h * 0.15, w * 0.75, h * 0.85, ink)


def g_add_group(c, x, y, w, h, ink=ACCENT):
    g_group(c, x, y, w * 0.85, h, ink)
    c.fill(round(x + w * 0.7), round(y + h * 0.18), round(w * 0.26), max(2, round(h * 0.07)), ONLINE)
    c.fill(round(x + w * 0.83 - h * 0.035), round(y + h * 0.05), max(2, round(h * 0.07)), round(w * 0.26), ONLINE)


def g_envelope(c, x, y, w, h, ink=ACCENT):
    ew, eh = w * 0.9, h * 0.66
    ox, oy = x + (w - ew) / 2, y + (h - eh) / 2
    c.round_rect(ox, oy, ew, eh, 1.5, ink)
    c.round_rect(ox + 1.2, oy + 1.2, ew - 2.4, eh - 2.4, 1, WHITE)
    c.line(ox + 1.5, oy + 1.5, ox + ew / 2, oy + eh * 0.58, max(1.2, h * 0.07), ink)
    c.line(ox + ew - 1.5, oy + 1.5, ox + ew / 2, oy + eh * 0.58, max(1.2, h * 0.07), ink)


def g_bell(c, x, y, w, h, ink=NOTICE):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.polygon([(ox + s * 0.5, oy + s * 0.1), (ox + s * 0.78, oy + s * 0.3), (ox + s * 0.8, oy + s * 0.66),
               (ox + s * 0.95, oy + s * 0.8), (ox + s * 0.05, oy + s * 0.8), (ox + s * 0.2, oy + s * 0.66),
               (ox + s * 0.22, oy + s * 0.3)], ink)
    c.disc(ox + s * 0.5, oy + s * 0.88, s * 0.12, ink)


def g_question(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    c.disc(cx, cy, s * 0.47, ink)
    c.arc(cx, cy - s * 0.1, s * 0.2, s * 0.09, 180, 360, WHITE)
    c.arc(cx, cy - s * 0.1, s * 0.2, s * 0.09, 0, 60, WHITE)
    c.line(cx + s * 0.1, cy + s * 0.06, cx, cy + s * 0.14, s * 0.09, WHITE)
    c.disc(cx, cy + s * 0.3, s * 0.06, WHITE)


def g_block(c, x, y, w, h, ink=BUSY):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    c.ring(cx, cy, s * 0.42, s * 0.1, ink)
    c.line(cx - s * 0.28, cy + s * 0.28, cx + s * 0.28, cy - s * 0.28, s * 0.1, ink)


def g_divert(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    g_person(c, ox, oy + s * 0.3, s * 0.55, s * 0.6, ink)
    c.line(ox + s * 0.45, oy + s * 0.3, ox + s * 0.85, oy + s * 0.3, s * 0.08, ONLINE)
    c.polygon([(ox + s * 0.78, oy + s * 0.16), (ox + s * 0.98, oy + s * 0.3), (ox + s * 0.78, oy + s * 0.44)], ONLINE)


def g_card(c, x, y, w, h, ink=ACCENT):
    cw, ch = w * 0.86, h * 0.62
    ox, oy = x + (w - cw) / 2, y + (h - ch) / 2
    c.round_rect(ox, oy, cw, ch, 2, ink)
    c.round_rect(ox + 1.5, oy + 1.5, cw - 3, ch - 3, 1.5, WHITE)
    g_person(c, ox + cw * 0.06, oy + ch * 0.12, cw * 0.38, ch * 0.8, ink)
    for row in range(3):
        c.fill(round(ox + cw * 0.52), round(oy + ch * (0.25 + row * 0.22)), round(cw * 0.36), max(1, round(h * 0.05)), INK)


def g_upload(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.polygon([(ox + s * 0.5, oy + s * 0.08), (ox + s * 0.8, oy + s * 0.42), (ox + s * 0.6, oy + s * 0.42),
               (ox + s * 0.6, oy + s * 0.68), (ox + s * 0.4, oy + s * 0.68), (ox + s * 0.4, oy + s * 0.42),
               (ox + s * 0.2, oy + s * 0.42)], ink)
    c.fill(round(ox + s * 0.14), round(oy + s * 0.78), round(s * 0.72), max(2, round(s * 0.1)), INK)


def g_export(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    g_document(c, ox, oy, s * 0.8, s, INK)
    c.line(ox + s * 0.45, oy + s * 0.6, ox + s * 0.88, oy + s * 0.6, s * 0.1, ink)
    c.polygon([(ox + s * 0.78, oy + s * 0.45), (ox + s, oy + s * 0.6), (ox + s * 0.78, oy + s * 0.75)], ink)


def g_document(c, x, y, w, h, ink=INK):
    dw, dh = min(w, h * 0.78), h * 0.92
    ox, oy = x + (w - dw) / 2, y + (h - dh) / 2
    c.polygon([(ox, oy), (ox + dw * 0.68, oy), (ox + dw, oy + dh * 0.25), (ox + dw, oy + dh), (ox, oy + dh)], ink)
    c.polygon([(ox + 1.2, oy + 1.2), (ox + dw * 0.62, oy + 1.2), (ox + dw - 1.2, oy + dh * 0.28),
               (ox + dw - 1.2, oy + dh - 1.2), (ox + 1.2, oy + dh - 1.2)], WHITE)
    for row in range(3):
        c.fill(round(ox + dw * 0.2), round(oy + dh * (0.4 + row * 0.18)), round(dw * 0.6), 1, ink)


def g_reload(c, x, y, w, h, ink=ONLINE):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    c.arc(cx, cy, s * 0.38, s * 0.11, 40, 330, ink)
    c.polygon([(cx + s * 0.38, cy - s * 0.42), (cx + s * 0.42, cy - s * 0.02), (cx + s * 0.05, cy - s * 0.18)], ink)


def g_delete(c, x, y, w, h, ink=BUSY):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.fill(round(ox + s * 0.18), round(oy + s * 0.18), round(s * 0.64), max(2, round(s * 0.08)), ink)
    c.fill(round(ox + s * 0.4), round(oy + s * 0.1), round(s * 0.2), max(1, round(s * 0.08)), ink)
    c.polygon([(ox + s * 0.24, oy + s * 0.3), (ox + s * 0.76, oy + s * 0.3), (ox + s * 0.7, oy + s * 0.9),
               (ox + s * 0.3, oy + s * 0.9)], ink)
    for column in (0.4, 0.5, 0.6):
        c.fill(round(ox + s * column), round(oy + s * 0.4), 1, round(s * 0.4), WHITE)


def g_calendar(c, x, y, w, h, ink=ACCENT):
    s = min(w, h) * 0.8
    ox, oy = round(x + (w - s) / 2), round(y + (h - s) / 2)
    s = round(s)
    c.fill(ox, oy, s, s, ink)
    c.fill(ox + 1, oy + 4, s - 2, s - 5, WHITE)
    for row in range(2):
        for column in range(3):
            c.fill(ox + 3 + column * (s - 5) // 3, oy + 6 + row * (s - 7) // 2, 2, 2, INK)


def g_smiley(c, x, y, w, h, ink=NOTICE):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    c.disc(cx, cy, s * 0.45, hex_rgb(0xF6C342))
    c.ring(cx, cy, s * 0.45, max(1, s * 0.07), hex_rgb(0xC98A1B))
    c.disc(cx - s * 0.15, cy - s * 0.1, s * 0.07, INK)
    c.disc(cx + s * 0.15, cy - s * 0.1, s * 0.07, INK)
    c.arc(cx, cy + s * 0.02, s * 0.24, max(1, s * 0.07), 25, 155, INK)


def g_folder(c, x, y, w, h, ink=NOTICE):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.round_rect(ox + s * 0.05, oy + s * 0.18, s * 0.4, s * 0.2, 1, mix(ink, (0, 0, 0), 0.15))
    c.round_rect(ox + s * 0.05, oy + s * 0.28, s * 0.9, s * 0.58, 1.2, ink)
    c.fill(round(ox + s * 0.05), round(oy + s * 0.36), round(s * 0.9), 1, mix(ink, WHITE, 0.5))


def g_camera(c, x, y, w, h, ink=ACCENT):
    c.round_rect(x + w * 0.12, y + h * 0.25, w * 0.52, h * 0.5, 2, ink)
    c.polygon([(x + w * 0.64, y + h * 0.5), (x + w * 0.88, y + h * 0.28), (x + w * 0.88, y + h * 0.72)], ink)


def g_scissors(c, x, y, w, h, ink=INK):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.line(ox + s * 0.25, oy + s * 0.1, ox + s * 0.7, oy + s * 0.7, s * 0.1, ink)
    c.line(ox + s * 0.75, oy + s * 0.1, ox + s * 0.3, oy + s * 0.7, s * 0.1, ink)
    c.ring(ox + s * 0.25, oy + s * 0.8, s * 0.16, s * 0.09, BUSY)
    c.ring(ox + s * 0.75, oy + s * 0.8, s * 0.16, s * 0.09, BUSY)


def g_monitor(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.round_rect(ox + s * 0.05, oy + s * 0.12, s * 0.9, s * 0.6, 1.2, INK)
    c.fill(round(ox + s * 0.12), round(oy + s * 0.2), round(s * 0.76), round(s * 0.45), ink)
    c.fill(round(ox + s * 0.42), round(oy + s * 0.72), round(s * 0.16), round(s * 0.12), INK)
    c.fill(round(ox + s * 0.28), round(oy + s * 0.84), round(s * 0.44), max(1, round(s * 0.08)), INK)


def g_calculator(c, x, y, w, h, ink=INK):
    s = min(w, h)
    ox, oy = round(x + (w - s * 0.72) / 2), round(y + (h - s * 0.9) / 2)
    cw, ch = round(s * 0.72), round(s * 0.9)
    c.fill(ox, oy, cw, ch, ink)
    c.fill(ox + 2, oy + 2, cw - 4, max(2, ch // 4), hex_rgb(0xCFE3FA))
    for row in range(2):
        for column in range(3):
            c.fill(ox + 2 + column * (cw - 3) // 3, oy + ch // 2 + row * (ch // 4), 2, 2, WHITE)


def g_bubble(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.round_rect(ox + s * 0.05, oy + s * 0.12, s * 0.9, s * 0.6, s * 0.12, ink)
    c.polygon([(ox + s * 0.25, oy + s * 0.68), (ox + s * 0.45, oy + s * 0.68), (ox + s * 0.22, oy + s * 0.9)], ink)
    for row in range(2):
        c.fill(round(ox + s * 0.2), round(oy + s * (0.28 + row * 0.2)), round(s * 0.6), max(1, round(s * 0.07)), WHITE)


def g_robot(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.line(ox + s * 0.5, oy + s * 0.05, ox + s * 0.5, oy + s * 0.25, max(1, s * 0.07), ink)
    c.disc(ox + s * 0.5, oy + s * 0.08, s * 0.07, NOTICE)
    c.round_rect(ox + s * 0.15, oy + s * 0.25, s * 0.7, s * 0.6, s * 0.12, ink)
    c.disc(ox + s * 0.36, oy + s * 0.5, s * 0.08, WHITE)
    c.disc(ox + s * 0.64, oy + s * 0.5, s * 0.08, WHITE)
    c.fill(round(ox + s * 0.35), round(oy + s * 0.68), round(s * 0.3), max(1, round(s * 0.06)), WHITE)


def g_clock(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    c.ring(cx, cy, s * 0.44, max(1.2, s * 0.1), ink)
    c.line(cx, cy, cx, cy - s * 0.26, max(1.2, s * 0.09), INK)
    c.line(cx, cy, cx + s * 0.18, cy + s * 0.08, max(1.2, s * 0.09), INK)


def g_gear(c, x, y, w, h, ink=INK):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    for tooth in range(8):
        angle = math.radians(tooth * 45)
        c.line(cx, cy, cx + math.cos(angle) * s * 0.42, cy + math.sin(angle) * s * 0.42, s * 0.16, ink)
    c.disc(cx, cy, s * 0.3, ink)
    c.disc(cx, cy, s * 0.12, WHITE)


def g_chart(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    for i, (height, colour) in enumerate(((0.4, ink), (0.7, ONLINE), (0.55, NOTICE))):
        c.fill(round(ox + s * (0.14 + i * 0.26)), round(oy + s * (0.9 - height)), round(s * 0.2), round(s * height), colour)
    c.fill(round(ox + s * 0.06), round(oy + s * 0.9), round(s * 0.88), 1, INK)


def g_headset(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    g_person(c, cx - s * 0.4, cy - s * 0.4, s * 0.8, s * 0.8, mix(ink, WHITE, 0.3))
    c.arc(cx, cy - s * 0.12, s * 0.34, s * 0.08, 180, 360, INK)
    c.round_rect(cx - s * 0.42, cy - s * 0.2, s * 0.14, s * 0.22, 2, INK)
    c.round_rect(cx + s * 0.28, cy - s * 0.2, s * 0.14, s * 0.22, 2, INK)


def g_tick(c, x, y, w, h, ink=ONLINE):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.line(ox + s * 0.15, oy + s * 0.5, ox + s * 0.4, oy + s * 0.78, max(2, s * 0.16), ink)
    c.line(ox + s * 0.4, oy + s * 0.78, ox + s * 0.85, oy + s * 0.22, max(2, s * 0.16), ink)


def g_red_cross(c, x, y, w, h):
    g_cross(c, x, y, w, h, BUSY, max(2, min(w, h) * 0.16))


def g_dark_cross(c, x, y, w, h):
    g_cross(c, x, y, w, h, INK, 1.5)


def g_pencil(c, x, y, w, h, ink=NOTICE):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.line(ox + s * 0.25, oy + s * 0.75, ox + s * 0.8, oy + s * 0.2, s * 0.2, ink)
    c.polygon([(ox + s * 0.1, oy + s * 0.9), (ox + s * 0.15, oy + s * 0.65), (ox + s * 0.35, oy + s * 0.85)], INK)


def g_pager(direction, bar):
    """Pager arrow; with a bar for the first or last page."""
    def draw(c, x, y, w, h):
        cx, cy = x + w // 2, y + h // 2
        g_triangle(direction)(c, cx - 3, cy - 4, 6, 8)
        if bar:
            c.fill(cx - 5 if direction == "left" else cx + 3, cy - 4, 2, 8, INK)
    return draw


def g_dots(c, x, y, w, h, ink=hex_rgb(0x9FB0C6)):
    """Grip of a divider: a row (or column) of small dots."""
    count = 6
    for i in range(count):
        if w >= h:
            c.fill(x + 2 + i * (w - 4) // count, y + h // 2 - 1, 2, 2, ink)
        else:
            c.fill(x + w // 2 - 1, y + 2 + i * (h - 4) // count, 2, 2, ink)


def g_info(c, x, y, w, h, ink=ACCENT):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    c.disc(cx, cy, s * 0.46, ink)
    c.disc(cx, cy - s * 0.22, s * 0.07, WHITE)
    c.round_rect(cx - s * 0.06, cy - s * 0.08, s * 0.12, s * 0.38, s * 0.04, WHITE)


def g_error(c, x, y, w, h, ink=BUSY):
    s = min(w, h)
    cx, cy = x + w / 2, y + h / 2
    c.disc(cx, cy, s * 0.46, ink)
    g_cross(c, cx - s * 0.28, cy - s * 0.28, s * 0.56, s * 0.56, WHITE, s * 0.11)


def g_warning(c, x, y, w, h, ink=NOTICE):
    s = min(w, h)
    ox, oy = x + (w - s) / 2, y + (h - s) / 2
    c.polygon([(ox + s * 0.5, oy + s * 0.06), (ox + s * 0.96, oy + s * 0.9), (ox + s * 0.04, oy + s * 0.9)], ink)
    c.round_rect(ox + s * 0.45, oy + s * 0.32, s * 0.1, s * 0.32, s * 0.04, WHITE)
    c.disc(ox + s * 0.5, oy + s * 0.76, s * 0.06, WHITE)


# ------------------------------------------------------------ skin catalog
# name: (width, height, face, glyph, glyph box or None)

def caption(glyph, hot=hex_rgb(0x78B2EE)):
    return lambda w, h: button_strip(w, h, lambda fw, fh, s: caption_frame(fw, fh, s, hot), glyph)


def push(glyph=None, box=None):
    return lambda w, h: button_strip(w, h, gradient_frame, glyph, box)


def flat(glyph, box=None):
    return lambda w, h: button_strip(w, h, highlight_frame, glyph, box)


def tab(glyph=None, box=None):
    return lambda w, h: button_strip(w, h, tab_frame, glyph, box)


def icon_left(glyph, size):
    """Icon skins used with the numbers (1, n): the icon alone, its text follows at x n."""
    return lambda w, h: button_strip(w, h, lambda fw, fh, s: Canvas(fw, fh), glyph, (0, (h - size) // 2, size, size))


def flat_bar(w, h):
    return button_strip(w, h, lambda fw, fh, s: Canvas(fw, fh, hex_rgb(0xFFF7E3)))


BUTTON_SKINS = {
    # title-bar buttons
    "butMin": (12, 11, caption(g_minimise)),
    "butMax": (12, 11, caption(g_maximise)),
    "butRestore": (12, 11, caption(g_restore)),
    "butClose": (12, 11, caption(g_cross, hex_rgb(0xE0483B))),
    "butMenu": (17, 14, caption(g_menu)),
    "butChange": (9, 8, caption(g_swap)),
    "butNotify": (15, 15, flat(g_dark_cross)),
    # push buttons whose text the program draws
    "butDefault": (72, 26, push()),
    "butRobot": (36, 20, push()),
    "but_login": (84, 26, push()),
    "butKn": (111, 22, push()),
    "butUpLoadFile": (57, 24, push()),
    "butSet": (100, 11, flat(None)),
    "chatButSend": (53, 47, push()),
    "butKey": (16, 47, push(g_triangle("down"), (5, 21, 6, 5))),
    "btnFrist": (36, 20, push(g_pager("left", bar=True))),
    "btnPrev": (36, 20, push(g_pager("left", bar=False))),
    "btnNext": (36, 20, push(g_pager("right", bar=False))),
    "btnEnd": (36, 20, push(g_pager("right", bar=True))),
    "butDate": (27, 20, push(g_calendar, (6, 3, 15, 14))),
    "butFind": (32, 21, push(g_magnifier, (9, 3, 15, 15))),
    "btnFind": (23, 23, flat(g_magnifier, (3, 3, 17, 17))),
    "search": (22, 19, flat(g_magnifier, (4, 2, 14, 14))),
    "searchClose": (22, 19, flat(g_dark_cross, (4, 2, 14, 14))),
    "ico_in": (100, 18, flat_bar),
    # tabs (pressed frame = chosen tab)
    **{name: (79, 29, tab()) for name in ("butTalk", "butCrm", "butData", "butSeat", "butSysSet", "butSms", "butTel")},
    "ButPre": (79, 27, tab(g_gear, (31, 6, 17, 17))),
    "butTab": (87, 23, tab()),
    "chatTab": (55, 25, tab()),
    "butPharse": (94, 25, tab()),
    "but": (146, 36, lambda w, h: button_strip(w, h, side_tab_frame)),
    # glyph buttons on a transparent ground
    "butHelp": (20, 20, flat(g_question, (3, 3, 14, 14))),
    "butIcon": (15, 16, flat(g_bell, (1, 2, 13, 13))),
    "butPrev": (5, 9, flat(g_triangle("left"))),
    "butNext": (5, 9, flat(g_triangle("right"))),
    "butHideInfoLeft": (4, 7, flat(g_triangle("left"))),
    "butHideInfoRight": (4, 7, flat(g_triangle("right"))),
    "butOne": (26, 33, flat(g_group, (3, 6, 20, 20))),
    "butTwo": (26, 33, flat(g_chart, (3, 6, 20, 20))),
    "butThree": (26, 33, flat(g_headset, (3, 6, 20, 20))),
    "butFour": (26, 33, flat(g_gear, (3, 6, 20, 20))),
    "butFive": (26, 33, flat(g_robot, (3, 6, 20, 20))),
    "butSix": (26, 33, flat(g_bubble, (3, 6, 20, 20))),
    "butExport": (30, 30, flat(g_export, (5, 5, 20, 20))),
    "butReload": (30, 30, flat(g_reload, (5, 5, 20, 20))),
    "butDelete": (30, 30, flat(g_delete, (5, 5, 20, 20))),
    "butUpLoad": (30, 30, flat(g_upload, (5, 5, 20, 20))),
    "chatButClose": (40, 40, flat(g_error, (8, 8, 24, 24))),
    "chatButCheck": (40, 40, flat(g_block, (8, 8, 24, 24))),
    "chatButEmail": (40, 40, flat(g_envelope, (7, 7, 26, 26))),
    "chatButDivert": (40, 40, flat(g_divert, (7, 7, 26, 26))),
    "chatButPerInfo": (40, 40, flat(g_card, (6, 6, 28, 28))),
    "chatButGroup": (40, 40, flat(g_add_group, (7, 7, 26, 26))),
    "ChatButUpLoadFile": (40, 40, flat(g_upload, (8, 8, 24, 24))),
    "chatButFace": (24, 20, flat(g_smiley, (4, 2, 16, 16))),
    "chatButSendFile": (24, 20, flat(g_folder, (4, 2, 16, 16))),
    "chatButVidoe": (32, 20, flat(g_camera, (4, 2, 24, 16))),
    "chatButCut": (24, 20, flat(g_scissors, (4, 2, 16, 16))),
    "chatButRemote": (24, 20, flat(g_monitor, (4, 2, 16, 16))),
    "chatButCalc": (24, 20, flat(g_calculator, (4, 2, 16, 16))),
    "chatButPharse": (62, 20, flat(g_bubble, (4, 2, 16, 16))),
    "chatButHistory": (80, 20, flat(g_clock, (4, 2, 16, 16))),
    "chatCheckRobot": (100, 20, flat(g_robot, (4, 2, 16, 16))),
    # icon skins used with the numbers (1, n): the picture is the icon, text follows
    "butMessage": (18, 13, icon_left(g_envelope, 13)),
    "butNotice": (18, 14, icon_left(g_bell, 14)),
    "NotifyOk": (16, 14, icon_left(g_tick, 14)),
    "NotifyDel": (16, 14, icon_left(g_red_cross, 12)),
    "chatButFile": (16, 16, icon_left(g_document, 16)),
    "but_netset": (12, 12, icon_left(g_gear, 12)),
    # check boxes, radio buttons, combo arrow
    "check": (13, 13, lambda w, h: check_strip(13, False)),
    "butRadio": (13, 13, lambda w, h: check_strip(13, True)),
    "combo": (17, 17, push(g_triangle("down"), (5, 7, 7, 4))),
}


# ------------------------------------------------------------- backgrounds

def window_frame(w, h, title_rows=TITLE_ROWS, body=PANEL):
    """Skinned window: 1-pixel border, blue title band, light body."""
    c = Canvas(w, h, body)
    title_band(c, 0, w, title_rows)
    c.fill(0, title_rows, w, 1, EDGE)
    c.frame(0, 0, w, h, BORDER)
    return c


def bk_main():
    """Tabbed main window, nine parts: left 28, right 240, top 136, bottom 26."""
    w, h = 420, 320
    c = window_frame(w, h, body=hex_rgb(0xF0F4F9))
    c.vgradient(1, 27, w - 2, 30, hex_rgb(0xEEF4FB), hex_rgb(0xDCE7F4))
    right = w - 240
    c.vgradient(right, 58, 239, 78, hex_rgb(0xEAF2FB), hex_rgb(0xF6F9FD))
    c.fill(right, 136, 239, h - 163, WHITE)
    c.fill(right, 58, 1, h - 85, EDGE)
    c.vgradient(1, h - 26, w - 2, 25, hex_rgb(0xE7EEF7), hex_rgb(0xD5E1EF))
    c.fill(1, h - 26, w - 2, 1, EDGE)
    c.frame(0, 0, w, h, BORDER)
    return c


def bk_classic():
    """Classic main window, 287 x 574, drawn at its own size."""
    w, h = 287, 574
    c = window_frame(w, h, 30, WHITE)
    c.vgradient(1, 31, w - 2, 69, hex_rgb(0xEAF2FB), hex_rgb(0xF6F9FD))
    c.vgradient(1, 100, w - 2, 27, hex_rgb(0xF4F7FB), hex_rgb(0xE3ECF7))
    c.fill(1, 126, w - 2, 1, EDGE)
    c.fill(1, h - 112, w - 2, 1, EDGE)
    c.vgradient(1, h - 111, w - 2, 110, hex_rgb(0xF6F9FD), hex_rgb(0xE6EEF8))
    c.fill(1, h - 70, w - 2, 1, EDGE)
    c.frame(0, 0, w, h, BORDER)
    return c


def edit_box(c, x, y, w, h, border):
    c.fill(x, y, w, h, border)
    c.fill(x + 1, y + 1, w - 2, h - 2, WHITE)


def bk_login(h):
    """Login window: 327 wide; 358 high, or 510 with the proxy panel."""
    w = 327
    c = window_frame(w, h, 30, hex_rgb(0xF7F9FC))
    c.vgradient(1, 31, w - 2, 100, hex_rgb(0xDCEAF9), hex_rgb(0xF7F9FC))
    logo = Canvas(64, 64)
    g_bubble(logo, 0, 0, 64, 64, ACCENT)
    c.paste(logo, (w - 64) // 2, 48)
    g_minimise(c, 272, 5, 13, 13)
    g_cross(c, 306, 5, 13, 13)
    border = hex_rgb(0x97AFD3)
    edit_box(c, 99, 185, 179, 19, border)
    labels = [("用户名", 156), ("密码", 185)]
    if h > 358:
        c.fill(20, 345, w - 40, 1, EDGE)
        for top in (383, 409, 439, 468):
            edit_box(c, 99, top, 179, 19, border)
        labels += [("代理类型", 355), ("代理地址", 383), ("端口", 409), ("用户名", 439), ("密码", 468)]
    font = TrueTypeFont(UI_FONT)
    for label, top in labels:
        right, height = 92, 19
        draw_text(c, font, label, right - text_width(font, label), top + (height + UI_FONT_PX) // 2 - 1, INK)
    c.frame(0, 0, w, h, BORDER)
    return c


def bk_toast():
    """Notification toast 312 x 146."""
    w, h = 312, 146
    c = Canvas(w, h, WHITE)
    c.vgradient(0, 0, w, 28, hex_rgb(0xE4EEFA), hex_rgb(0xF7FAFE))
    c.fill(0, 28, w, 1, EDGE)
    c.vgradient(0, h - 36, w, 36, WHITE, hex_rgb(0xEEF3FA))
    g_bell(c, 7, 7, 16, 16)
    c.frame(0, 0, w, h, BORDER)
    return c


def plain_page(w, h):
    """The ground of a page of the options or SMS window: a light band along the top."""
    c = Canvas(w, h, WHITE)
    c.vgradient(0, 0, w, 40, hex_rgb(0xF4F8FC), WHITE)
    return c


def bk_sms_info():
    """SMS information panel 560 x 302 with its close spot at (512, 10)-(547, 20)."""
    c = plain_page(560, 302)
    c.frame(0, 0, 560, 302, EDGE)
    g_cross(c, 537, 9, 12, 12, INK, 1.5)
    font = TrueTypeFont(UI_FONT)
    draw_text(c, font, "短信平台说明", 26, 40, INK)
    lines = ("短信设置：绑定本人的手机号码；开启短信提醒后，有新的访客或留言时发短信提醒。",
             "短信群发：在坐席列表中勾选同事并点击“添加”，或输入手机号码后点击“添加”，",
             "          多个号码用半角分号 ; 隔开，每次最多发送给 50 个号码。",
             "短信内容：不能超过 64 个字符，其中包含发送人的姓名。",
             "点击右上角的关闭返回。")
    for row, line in enumerate(lines):
        draw_text(c, font, line, 26, 72 + row * 24, INK)
    return c


def label_left_of(c, font, label, right, top, height):
    """A label ending at `right`, centred on a control of that top and height."""
    draw_text(c, font, label, right - text_width(font, label), top + (height + UI_FONT_PX) // 2 - 1, INK)


def link_text(c, font, text, x, bottom):
    """Text of a marked spot, underlined, its underline at `bottom`."""
    draw_text(c, font, text, x, bottom - 2, ACCENT)
    c.fill(x, bottom, round(text_width(font, text)), 1, ACCENT)


def bk_sms_set():
    """SMS settings page 560 x 332: the alerts box at (26, 53), the number box at (115, 81),
    the information spot at (26, 113)-(86, 124)."""
    c = plain_page(560, 332)
    font = TrueTypeFont(UI_FONT)
    draw_text(c, font, "短信提醒设置", 26, 36, INK)
    draw_text(c, font, "开启短信提醒（有新的访客或留言时发短信到绑定的手机）", 45, 64, INK)
    label_left_of(c, font, "绑定手机号码：", 110, 81, 17)
    link_text(c, font, "功能说明", 26, 124)
    return c


def bk_sms_send():
    """SMS send page 560 x 332: the seat tree at (42, 32), the recipient list at (245, 32),
    the number box at (41, 208), the text box at (41, 250), the information spot at (442, 118)-(526, 127)."""
    c = plain_page(560, 332)
    font = TrueTypeFont(UI_FONT)
    draw_text(c, font, "选择坐席：", 42, 26, INK)
    draw_text(c, font, "接收号码（最多 50 个）：", 245, 26, INK)
    draw_text(c, font, "输入手机号码（多个号码用半角分号 ; 隔开）：", 41, 202, INK)
    draw_text(c, font, "短信内容：", 41, 244, INK)
    link_text(c, font, "短信功能说明", 442, 127)
    return c


def bk_knowledge():
    """Knowledge-base pop-up with an alpha channel: rounded card and a soft shadow."""
    w, h = 236, 252
    shadow = Canvas(w, h)
    shadow.round_rect(5, 6, w - 7, h - 7, 9, (40, 60, 90))
    c = Canvas(w, h)
    c.pixels = [(r, g, b, a * 50 // 255) for r, g, b, a in shadow.pixels]
    c.round_rect(3, 3, w - 8, h - 8, 8, BORDER)
    c.round_rect(4, 4, w - 10, h - 10, 7, WHITE)
    c.vgradient(5, 5, w - 12, 28, hex_rgb(0xE4EEFA), hex_rgb(0xF7FAFE))
    c.fill(5, 33, w - 12, 1, EDGE)
    return c


def bk_head_band(w, h):
    """A light header band with a bottom line, stretched sideways."""
    c = Canvas(w, h)
    c.vgradient(0, 0, w, h, hex_rgb(0xF7FAFE), hex_rgb(0xE2ECF8))
    c.fill(0, h - 1, w, 1, EDGE)
    return c


def bk_phrase():
    """Phrase picker panel: light caption band (dark caption text), white body."""
    c = Canvas(64, 64, WHITE)
    c.vgradient(0, 0, 64, 25, hex_rgb(0xF4F8FC), hex_rgb(0xE4ECF6))
    c.fill(0, 25, 64, 1, EDGE)
    c.frame(0, 0, 64, 64, BORDER)
    return c


def bk_options_frame():
    """Options window frame, nine parts: top 26, left 1, right 1, bottom 47."""
    c = window_frame(160, 120)
    c.fill(1, 26, 158, 93, hex_rgb(0xF5F6F8))
    c.fill(0, 25, 160, 1, EDGE)
    c.frame(0, 0, 160, 120, BORDER)
    return c


def divider_grip(w, h):
    c = Canvas(w, h, hex_rgb(0xEAEDF2))
    g_dots(c, 0, 0, w, h)
    return c


def tab_button_pictures():
    """Conversation tab strip: chosen (0-19), plain (21-40), new message (42-61); rows from 2."""
    c = Canvas(62, 28)
    chosen = Canvas(20, 26)
    chosen.round_rect(0, 0, 20, 30, 3, hex_rgb(0x9DB3CF))
    chosen.vgradient(1, 1, 18, 25, WHITE, hex_rgb(0xF4F8FD))
    chosen.fill(2, 1, 16, 2, ACCENT)
    c.paste(chosen, 0, 2)
    c.vgradient(21, 2, 20, 26, hex_rgb(0xEEF3FA), hex_rgb(0xDCE6F2))
    c.fill(40, 6, 1, 18, hex_rgb(0xC3D0E0))
    fresh = Canvas(20, 26)
    fresh.round_rect(0, 0, 20, 30, 3, hex_rgb(0xE8A45A))
    fresh.vgradient(1, 1, 18, 25, hex_rgb(0xFFF6E8), hex_rgb(0xFDE3C2))
    c.paste(fresh, 42, 2)
    return c


def tab_close_pictures():
    """Close glyph of the chosen conversation tab: normal, hover, pressed (16 x 15 each), with alpha."""
    frames = []
    for colour, ground in ((INK, None), (WHITE, BUSY), (WHITE, mix(BUSY, (0, 0, 0), 0.25))):
        f = Canvas(16, 15)
        if ground:
            f.disc(8, 7.5, 7, ground)
        g_cross(f, 3, 2.5, 10, 10, colour, 1.6)
        frames.append(f)
    return strip(frames)


def peer_icons():
    """Conversation tab icons: colleague 16 x 16 at x 1, visitor 12 x 16 at x 18."""
    c = Canvas(30, 16)
    g_person(c, 1, 0, 16, 16, ACCENT)
    g_person(c, 18, 2, 12, 14, NOTICE)
    return c


def spin_arrow(direction):
    """Cells of 18 x 18: end of range at (1, 1), normal at (20, 1)."""
    c = Canvas(39, 20)
    for x, state in ((1, "disabled"), (20, "normal")):
        cell = button_strip(18, 18, gradient_frame, g_triangle(direction), (6, 5, 6, 8))
        frame = Canvas(18, 18)
        frame.paste(cell, -18 * STATES.index(state), 0)
        c.paste(frame, x, 1)
    return c


def head_picture(state_colour, offline=False):
    """46 x 46 own head picture with the state as a badge."""
    c = Canvas(46, 46, hex_rgb(0xEAF2FB))
    c.round_rect(1, 1, 44, 44, 5, BORDER)
    c.round_rect(2, 2, 42, 42, 4, WHITE)
    figure = Canvas(46, 46)
    g_person(figure, 7, 7, 32, 36, hex_rgb(0x8DB4E2))
    if offline:
        figure.map_opaque(greyed)
    c.paste(figure, 0, 0)
    c.disc(36, 36, 7, WHITE)
    c.disc(36, 36, 5.5, state_colour)
    return c


def state_icon(colour):
    """16 x 16 person: an operator's state in the tree, a member in a chat page's member list."""
    c = Canvas(16, 16)
    g_person(c, 1, 0, 14, 16, colour)
    return c


def group_icon(expanded):
    c = Canvas(16, 16)
    g_triangle("down" if expanded else "right")(c, 4 if expanded else 5, 5 if expanded else 4, 8 if expanded else 6,
                                                 6 if expanded else 8)
    return c


def visitor_icon(talking):
    c = Canvas(16, 16)
    g_person(c, 0, 1, 13, 15, ACCENT if talking else NOTICE)
    if talking:
        c.round_rect(9, 0, 7, 6, 1.5, ONLINE)
    return c


def list_icon(glyph):
    """24 x 24 on white, which the chat record manager's image list keys out."""
    c = Canvas(24, 24, WHITE)
    glyph(c, 3, 3, 18, 18)
    return c


def scroll_skin():
    """8 x 3 cells of 15: up, down, thumb, track (vertical); left, right, thumb, track (horizontal)."""
    c = Canvas(120, 45)
    for row, state in enumerate(("normal", "hover", "pressed")):
        y = row * 15
        for column, arrow in ((0, "up"), (1, "down"), (4, "left"), (5, "right")):
            c.paste(gradient_frame(15, 15, state), column * 15, y)
            size = (7, 4) if arrow in ("up", "down") else (4, 7)
            g_triangle(arrow)(c, column * 15 + (15 - size[0]) / 2, y + (15 - size[1]) / 2, *size)
        for column, vertical in ((2, True), (6, False)):
            thumb = gradient_frame(15, 15, state)
            if vertical:
                for i in range(3):
                    thumb.fill(5, 5 + 2 * i, 5, 1, hex_rgb(0x9DB3CF))
            else:
                for i in range(3):
                    thumb.fill(5 + 2 * i, 5, 1, 5, hex_rgb(0x9DB3CF))
            c.paste(thumb, column * 15, y)
        for column in (3, 7):
            c.fill(column * 15, y, 15, 15, hex_rgb(0xF1F4F8))
    return c


def chat_header_band():
    """Chat page header, 63 x 76: edges at columns 0-9 and 43-62, columns 10-39 stretched."""
    c = bk_head_band(63, 76)
    c.fill(0, 0, 1, 76, EDGE)
    c.fill(62, 0, 1, 76, EDGE)
    return c


def updater_banner():
    """The updater's picture at the left of its window."""
    c = Canvas(140, 258)
    c.vgradient(0, 0, 140, 258, hex_rgb(0x5A9CE2), hex_rgb(0x2F6DB5))
    arrow = Canvas(80, 80)
    g_upload(arrow, 0, 0, 80, 80, WHITE)
    arrow.map_opaque(lambda colour: WHITE)
    c.paste(arrow, 30, 70)
    return c


def updater_icon():
    """The updater's program icon: the white arrow on a blue rounded square, 32 x 32."""
    c = Canvas(32, 32)
    c.round_rect(1, 1, 30, 30, 6, hex_rgb(0x3F84CF))
    arrow = Canvas(26, 26)
    g_upload(arrow, 0, 0, 26, 26, WHITE)
    arrow.map_opaque(lambda colour: WHITE)
    c.paste(arrow, 3, 3)
    return c


def loading_frames():
    """160 x 60, eight frames: clear above, where the pane writes its loading text
    (15 to 35 pixels from the top), and under it a row of eight dots on white
    with a bright one running along and a fading trail behind it."""
    frames = []
    for step in range(8):
        f = Canvas(160, 60)
        f.fill(0, 38, 160, 22, WHITE)
        for dot in range(8):
            lag = (step - dot) % 8
            f.disc(80 + (dot - 3.5) * 12, 48, 2.6, mix(ACCENT, WHITE, min(lag, 5) / 6))
        frames.append(f)
    return frames


def message_icon(glyph):
    c = Canvas(32, 32)
    glyph(c, 0, 0, 32, 32)
    return c


def small_icon(glyph, w, h):
    c = Canvas(w, h)
    glyph(c, 0, 0, w, h)
    return c


LOADING_PAGE = """<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
html,body{margin:0;height:100%;background:#fff}
body{display:flex;align-items:center;justify-content:center}
.ring{width:48px;height:48px;border-radius:50%;border:5px solid #dfe9f5;border-top-color:#4a90d9;
animation:turn 0.9s linear infinite}
@keyframes turn{to{transform:rotate(360deg)}}
</style></head><body><div class="ring"></div></body></html>
"""


# --------------------------------------------------------------- emoticons

FACE_YELLOW, FACE_EDGE = hex_rgb(0xF8CB4A), hex_rgb(0xC98F1E)


def face_eyes(c, style):
    for side in (-1, 1):
        ex, ey = 12 + side * 4, 9.5
        if style == "dot":
            c.disc(ex, ey, 1.5, INK)
        elif style == "closed":
            c.arc(ex, ey + 1, 2.2, 1.1, 190, 350, INK)
        elif style == "cross":
            g_cross(c, ex - 2.5, ey - 2.5, 5, 5, INK, 1.1)
        elif style == "wide":
            c.disc(ex, ey, 2.6, WHITE)
            c.disc(ex, ey, 1.2, INK)
        elif style == "dollar":
            c.disc(ex, ey, 2.4, ONLINE)
        elif style == "angry":
            c.disc(ex, ey + 0.5, 1.4, INK)
            c.line(ex - 2.5 * side, ey - 3.5, ex + 1.5 * side, ey - 1.5, 1.1, INK)
        elif style == "sad":
            c.disc(ex, ey, 1.4, INK)
            c.line(ex - 2 * side, ey - 2.2, ex + 2 * side, ey - 3.5, 1, INK)


def face_mouth(c, style):
    if style == "smile":
        c.arc(12, 12.5, 5, 1.3, 20, 160, INK)
    elif style == "grin":
        c.shape(lambda px, py: (px - 12) ** 2 + (py - 13) ** 2 <= 30 and py >= 13, (6, 13, 18, 19), INK)
        c.fill(8, 13, 8, 1, WHITE)
    elif style == "flat":
        c.line(8.5, 16.5, 15.5, 16.5, 1.3, INK)
    elif style == "frown":
        c.arc(12, 21, 5, 1.3, 205, 335, INK)
    elif style == "open":
        c.disc(12, 16.5, 2.4, INK)
    elif style == "tongue":
        c.arc(12, 12.5, 5, 1.3, 20, 160, INK)
        c.round_rect(12, 16, 4, 4, 1.8, hex_rgb(0xE0605A))
    elif style == "wavy":
        for i in range(4):
            c.line(7.5 + i * 2.5, 16.5 + (i % 2), 10 + i * 2.5, 16.5 + ((i + 1) % 2), 1.1, INK)
    elif style == "shout":
        c.round_rect(9, 14, 6, 5, 2, INK)


def face_extra(c, extra):
    if extra == "tear":
        c.polygon([(17, 11), (18.6, 14.5), (15.4, 14.5)], hex_rgb(0x5DA9F0))
        c.disc(17, 14.6, 1.6, hex_rgb(0x5DA9F0))
    elif extra == "sweat":
        c.disc(19, 6, 1.8, hex_rgb(0x5DA9F0))
    elif extra == "blush":
        c.disc(6.5, 13.5, 1.8, hex_rgb(0xF29A8A))
        c.disc(17.5, 13.5, 1.8, hex_rgb(0xF29A8A))
    elif extra == "question":
        c.arc(20, 4.5, 2.2, 1.1, 180, 400, ACCENT)
        c.disc(20, 9.3, 0.8, ACCENT)
    elif extra == "bang":
        c.line(20.5, 1.5, 20.5, 6.5, 1.6, BUSY)
        c.disc(20.5, 9, 0.9, BUSY)
    elif extra == "red":
        c.disc(12, 12, 10.5, hex_rgb(0xEE7A5B))
    elif extra == "thumb":
        c.round_rect(15, 13, 7, 8, 2, hex_rgb(0xF0B58A))
        c.round_rect(16.5, 8, 3, 6, 1.4, hex_rgb(0xF0B58A))
    elif extra == "money":
        c.fill(16, 15, 6, 6, ONLINE)
    elif extra == "dots":
        for i in range(3):
            c.disc(15 + i * 2.6, 4, 0.9, INK)


FACES = [  # eyes, mouth, extra: in the order of the emoticon codes
    ("dot", "smile", None), ("dot", "tongue", None), ("closed", "grin", None), ("dot", "flat", None),
    ("wide", "flat", "question"), ("wide", "open", "bang"), ("sad", "frown", None), ("sad", "frown", "tear"),
    ("cross", "flat", None), ("closed", "wavy", "sweat"), ("sad", "wavy", "sweat"), ("angry", "shout", "red"),
    ("wide", "open", None), ("dollar", "smile", "money"), ("closed", "smile", "dots"), ("dot", "grin", "blush"),
    ("dot", "smile", "thumb"), ("closed", "smile", "blush"), ("dot", "open", "bang"),
]


def face_picture(eyes, mouth, extra):
    c = Canvas(24, 24)
    c.disc(12, 12, 11, FACE_EDGE)
    c.disc(12, 12, 10, FACE_YELLOW)
    if extra == "red":
        face_extra(c, extra)
    face_eyes(c, eyes)
    face_mouth(c, mouth)
    if extra != "red":
        face_extra(c, extra)
    return c


def face_grid(faces):
    """The picker's grid, 271 x 61: two rows of nine 30-pixel cells."""
    c = Canvas(271, 61, GRID)
    for i, face in enumerate(faces[:18]):
        cell = Canvas(30, 30, WHITE)
        cell.paste(face, 3, 3)
        c.paste(cell, 30 * (i % 9) + 1, 30 * (i // 9) + 1)
    return c


def on_white(picture):
    c = Canvas(picture.width, picture.height, WHITE)
    c.paste(picture, 0, 0)
    return c


# ------------------------------------------------------------------- sound

def chime_wav():
    """Two soft bell tones, 22 050 Hz, 16-bit mono, 0.6 s."""
    rate = 22050
    samples = bytearray()
    for n in range(int(rate * 0.6)):
        t = n / rate
        value = 0.0
        for start, pitch in ((0.0, 880.0), (0.15, 1318.5)):
            if t >= start:
                age = t - start
                value += math.sin(2 * math.pi * pitch * age) * math.exp(-age * 7) * 0.32
        value *= min(1.0, t * 400)
        samples += struct.pack("<h", round(value * 32767))
    return rate, bytes(samples)


# -------------------------------------------------------------------- main

def skin_pictures():
    """File name under Skin/Default/ and its canvas."""
    pictures = {f"{name}.bmp": make(w, h) for name, (w, h, make) in BUTTON_SKINS.items()}
    pictures.update({
        "BK.bmp": bk_main(),
        "BK_UserTree.bmp": bk_classic(),
        "BK_Window.bmp": window_frame(64, 64),
        "Bk_Frame.bmp": bk_options_frame(),
        "login.bmp": bk_login(358),
        "login2.bmp": bk_login(510),
        "BK_Notify.bmp": bk_toast(),
        "BK_End.bmp": bk_head_band(64, 27),
        "BK_ChatMgrHead.bmp": bk_head_band(200, 49),
        "PharseBk.bmp": bk_phrase(),
        "headbmp.bmp": bk_head_band(20, 22),
        "BK_SmsInfo.bmp": bk_sms_info(),
        "BK_size.bmp": divider_grip(34, 3),
        "BK_size1.bmp": divider_grip(3, 34),
        "button.bmp": tab_button_pictures(),
        "buttonIco.bmp": peer_icons(),
        "tabbar_background.bmp": bk_head_band(15, 28),
        "TabButtonLeft.bmp": spin_arrow("left"),
        "TabButtonRight.bmp": spin_arrow("right"),
        "Spingnd.bmp": bk_head_band(64, 27),
        "head_nor.bmp": head_picture(ONLINE),
        "head_busy.bmp": head_picture(BUSY),
        "head_away.bmp": head_picture(AWAY),
        "head_out.bmp": head_picture(OFFLINE, offline=True),
        "Information.bmp": message_icon(g_info),
        "Errore.bmp": message_icon(g_error),
        "ico_i.bmp": on_white(small_icon(g_robot, 24, 19)),
        "ico_!.bmp": on_white(small_icon(g_warning, 20, 20)),
        "PhraseType.bmp": small_icon(g_folder, 16, 16),
        "Phrase.bmp": small_icon(g_bubble, 16, 16),
        "face.bmp": face_grid([face_picture(*f) for f in FACES]),
    })
    for name in ("BK_PerSet", "BK_Reply", "BK_BasicSet", "BK_PwdSet", "BK_RobotSet", "BK_SelLogin"):
        pictures[f"{name}.bmp"] = plain_page(431, 427)
    pictures["BK_SmsSet.bmp"] = bk_sms_set()
    pictures["BK_SmsSend.bmp"] = bk_sms_send()
    return pictures


def resource_pictures():
    """Pictures of numbered bitmap resources, named by their id."""
    return {
        "9038.bmp": group_icon(expanded=False),
        "9041.bmp": group_icon(expanded=True),
        "9042.bmp": state_icon(OFFLINE),
        "9043.bmp": state_icon(ONLINE),
        "9039.bmp": state_icon(BUSY),
        "9049.bmp": state_icon(AWAY),
        "9051.bmp": state_icon(ACCENT),
        "9097.bmp": visitor_icon(talking=False),
        "9098.bmp": visitor_icon(talking=True),
        "9077.bmp": list_icon(g_bubble),
        "9078.bmp": list_icon(g_group),
        "9103.bmp": scroll_skin(),
        "9046.bmp": chat_header_band(),
        "129.bmp": updater_banner(),
    }


def write(path, data):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(data)
    print(f"{path}  {len(data)} bytes")


def write_wav(path, rate, samples):
    path.parent.mkdir(parents=True, exist_ok=True)
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(samples)
    print(f"{path}  {path.stat().st_size} bytes")


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    skin, resource = root / "Skin" / "Default", root / "Skin" / "Resource"
    for name, canvas in sorted(skin_pictures().items()):
        write(skin / name, bmp_bytes(canvas))
    for name, canvas in sorted(resource_pictures().items()):
        write(resource / name, bmp_bytes(canvas))
    write(resource / "128.png", png_bytes(updater_icon()))
    write(skin / "BK_know.png", png_bytes(bk_knowledge()))
    write(skin / "buttonClose.png", png_bytes(tab_close_pictures()))
    write(skin / "ie_loadingGif.gif", gif_bytes(loading_frames(), delay_cs=8))
    write(skin / "swf.html", LOADING_PAGE.encode("utf-8"))
    for number, face in enumerate(FACES, start=1):
        write(root / "Face" / f"face{number:02d}.gif", gif_bytes([on_white(face_picture(*face))]))
    write_wav(root / "vocality" / "Alarm3.wav", *chime_wav())


if __name__ == "__main__":
    main()
