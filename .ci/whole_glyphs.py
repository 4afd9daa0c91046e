#!/usr/bin/env python3
"""Checks that a screenshot shows texts with every stroke of their characters.

    whole_glyphs.py SCREENSHOT WxH+X+Y SCALE FONT TEXT[@PIXELS]...

The window is the rectangle WxH+X+Y of the screenshot, drawn at SCALE (1 at
100 %, 2 at 200 %); each TEXT must be in it, one line of Chinese characters
at PIXELS x SCALE pixels (default 12, the window's font). Each text is drawn
again here by ImageMagick in FONT (a face name of ImageMagick's, for example
AR-PL-UMing-CN) 8 times as large and scaled down, which gives the outlines
anti-aliased as Wine draws that face (the face's own small bitmaps left
out), and looked for in the window. Then, character by character, nearly
every pixel of the reference's strokes must have a stroke of the screenshot
within SCALE pixels: hinting moves strokes by a pixel, a character drawn
with strokes left out (查 as 亼, 北 as 丬, 毕 as 半, as WenQuanYi Zen Hei is
drawn by Wine's GDI at 12 pixels) misses whole strokes. A failure names the
text and the character.

Needs python3 and ImageMagick's convert.
"""
import math
import subprocess
import sys

# The share of a character's reference strokes that must have ink nearby.
# Characters drawn whole in AR PL UMing under Wine: 0.96 and more (1.00 at
# 200 %); the broken ones of WenQuanYi Zen Hei at 12 pixels: 0.89 and less
# for at least one character of each text.
LEAST_COVERED = 0.92
# A pixel belongs to a stroke when it is at least this share as dark as the
# darkest pixel of the character (anti-aliasing leaves lighter edges).
INK = 0.25


class Gray:
    """A gray picture as darkness: 0 white, 1 black."""

    def __init__(self, width, height, rows):
        self.width, self.height, self.rows = width, height, rows

    @staticmethod
    def read(convert_args):
        data = subprocess.run(["convert", *convert_args, "-colorspace", "gray", "-depth", "8", "pgm:-"],
                              check=True, capture_output=True).stdout
        magic, width, height, _, pixels = data.split(maxsplit=4)
        assert magic == b"P5"
        width, height = int(width), int(height)
        return Gray(width, height, [[(255 - pixels[y * width + x]) / 255 for x in range(width)]
                                    for y in range(height)])

    def crop(self, x, y, width, height):
        return Gray(width, height, [row[x:x + width] for row in self.rows[y:y + height]])

    def ink(self):
        darkest = max((max(row) for row in self.rows), default=0) or 1
        return [[value >= INK * darkest for value in row] for row in self.rows]


def reference(text, font, pixels):
    """TEXT drawn in FONT, pixels high, cut to its strokes."""
    return Gray.read(reference_args(text, font, pixels))


def reference_args(text, font, pixels):
    return ["-background", "white", "-fill", "black", "-font", font, "-pointsize", str(pixels * 8),
            "label:" + text, "-scale", "12.5%", "-trim", "+repage"]


def blurred_small(convert_args, factor):
    """The picture of convert_args with a white edge of factor pixels, blurred over half of factor pixels and
    shrunk factor times: places that differ by less than factor pixels look alike."""
    return Gray.read([*convert_args, "-bordercolor", "white", "-border", str(factor), "-blur", f"0x{factor / 2}",
                      "-scale", f"{100 / factor}%"])


def correlation(picture, template, left, top):
    n = template.width * template.height
    sp = st = spp = stt = spt = 0.0
    for y in range(template.height):
        row, trow = picture.rows[top + y], template.rows[y]
        for x in range(template.width):
            p, t = row[left + x], trow[x]
            sp += p
            st += t
            spp += p * p
            stt += t * t
            spt += p * t
    vp, vt = spp - sp * sp / n, stt - st * st / n
    return (spt - sp * st / n) / math.sqrt(vp * vt) if vp > 1e-9 and vt > 1e-9 else 0.0


def best_place(picture, template, lefts, tops):
    """(correlation, left, top) of the best place for template, within the ranges."""
    best = (-1.0, 0, 0)
    for top in tops:
        if not 0 <= top <= picture.height - template.height:
            continue
        for left in lefts:
            if 0 <= left <= picture.width - template.width:
                best = max(best, (correlation(picture, template, left, top), left, top))
    return best


def find(window, small_window, text_args, template, factor):
    """Where template is in window: the 20 best places, apart, on the blurred and shrunk pictures, then near each at
    full size."""
    small_template = blurred_small(text_args, factor)
    places = sorted(((correlation(small_window, small_template, left, top), left, top)
                     for top in range(small_window.height - small_template.height + 1)
                     for left in range(small_window.width - small_template.width + 1)), reverse=True)
    apart = []
    for place in places:
        if all(abs(place[1] - other[1]) > 1 or abs(place[2] - other[2]) > 1 for other in apart):
            apart.append(place)
            if len(apart) == 20:
                break
    # Both pictures got the same white edge: the places in the shrunk ones are those of the full ones.
    return max(best_place(window, template, range(left * factor - factor, left * factor + factor + 1),
                          range(top * factor - factor, top * factor + factor + 1))
               for _, left, top in apart)


def covered(reference_ink, drawn_ink, reach):
    """The share of reference_ink's pixels with a pixel of drawn_ink within reach."""
    height, width = len(drawn_ink), len(drawn_ink[0])
    total = hits = 0
    for y, row in enumerate(reference_ink):
        for x, inked in enumerate(row):
            if not inked:
                continue
            total += 1
            hits += any(drawn_ink[j][i]
                        for j in range(max(0, y - reach), min(height, y + reach + 1))
                        for i in range(max(0, x - reach), min(width, x + reach + 1)))
    return hits / total if total else 1.0


def check(window, small_window, text, font, scale):
    """None when window shows text whole, else what is wrong."""
    text, _, size = text.partition("@")
    pixels = int(size or 12) * scale
    whole = reference(text, font, pixels)
    match, left, top = find(window, small_window, reference_args(text, font, pixels), whole, 2 * scale)
    if match < 0.3:
        return f"{text} is nowhere in the window (best match {match:.2f} at {left},{top})"
    shares = []
    for index, character in enumerate(text):
        glyph = reference(character, font, pixels)
        # The character's place in the text, give or take the cut of its
        # white edges and a hinted pixel.
        start = left + index * pixels
        _, x, y = best_place(window, glyph, range(start - 3 * scale, start + 3 * scale + 1),
                             range(top - 3 * scale, top + 3 * scale + 1))
        drawn = window.crop(x, y, glyph.width, glyph.height)
        shares.append((covered(glyph.ink(), drawn.ink(), scale), character))
    print(f"  {text} at {left},{top} (match {match:.2f}), strokes present: "
          + " ".join(f"{character} {share:.2f}" for share, character in shares))
    worst, character = min(shares)
    if worst < LEAST_COVERED:
        return (f"{character} of {text} is drawn with strokes missing: {worst:.0%} of the strokes of {font}'s "
                f"{character} are there (at least {LEAST_COVERED:.0%} wanted)")
    return None


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    screenshot, geometry, scale, font, texts = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4], sys.argv[5:]
    window_args = [screenshot, "-crop", geometry, "+repage"]
    window, small_window = Gray.read(window_args), blurred_small(window_args, 2 * scale)
    failures = [failure for failure in (check(window, small_window, text, font, scale) for text in texts) if failure]
    for failure in failures:
        print(f"whole glyphs: {screenshot}: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
