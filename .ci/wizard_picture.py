#!/usr/bin/env python3
"""Checks that a screenshot of the installer's welcome or finish page shows
the program's own side picture, and at 200 % the one drawn at that size.

    wizard_picture.py SCREENSHOT PICTURE.bmp

The picture is found by its stripe: its leftmost columns are the banner's
blue (#4a86c0) from its top to its bottom, and the page is white right of
it. The page scales the picture to its own size, which is not quite that
of PICTURE (the dialog's units follow its font), so PICTURE is scaled to the
size found and compared: their root-mean-square difference must be at most
1.2 % (the right picture under Wine: 0 % at 100 %, 0.3 % at 200 %; the one
of 100 % scaled up to 200 %: 2.7 %; NSIS's own: 80 %).

Needs python3 and ImageMagick's convert and compare.
"""
import subprocess
import sys

STRIPE = bytes((0x4A, 0x86, 0xC0))
WHITE = bytes((0xFF, 0xFF, 0xFF))
LARGEST_DIFFERENCE = 0.012


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    screenshot, picture = sys.argv[1:]
    width = int(subprocess.run(["identify", "-format", "%w", screenshot], check=True, capture_output=True,
                               text=True).stdout)
    rgb = subprocess.run(["convert", screenshot, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
    height = len(rgb) // (3 * width)

    def pixel(x, y):
        return rgb[3 * (y * width + x):3 * (y * width + x) + 3]

    # The longest run of the stripe's colour down one column, the leftmost of those.
    best = (0, 0, 0)
    for x in range(width):
        run = 0
        for y in range(height):
            run = run + 1 if pixel(x, y) == STRIPE else 0
            if run > best[0]:
                best = (run, x, y - run + 1)
    tall, left, top = best
    if tall < 200:
        sys.exit(f"wizard picture: {screenshot} shows no side picture with the program's blue stripe")
    middle = top + tall // 2
    right = next((x for x in range(left, width) if pixel(x, middle) == WHITE), width)
    size = f"{right - left}x{tall}"
    shown = [screenshot, "-crop", f"{size}+{left}+{top}", "+repage"]
    expected = ["(", picture, "-filter", "Triangle", "-resize", f"{size}!", ")"]
    difference = float(subprocess.run(["convert", "(", *shown, ")", *expected, "-metric", "RMSE", "-compare", "-format",
                                       "%[distortion]", "info:"], check=True, capture_output=True, text=True).stdout)
    print(f"wizard picture: {size} at {left},{top} of the screen, {difference:.1%} from {picture}")
    if difference > LARGEST_DIFFERENCE:
        sys.exit(f"wizard picture: the side picture of {screenshot} is not {picture} "
                 f"({difference:.1%} apart, at most {LARGEST_DIFFERENCE:.1%} wanted)")


if __name__ == "__main__":
    main()
