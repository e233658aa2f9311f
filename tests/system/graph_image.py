"""Reading a graph off an image: the plot's outline and the point markers found by their colours,
and where the axis rules put each point relative to that outline."""

from kronlet_harness import Rect

# Colours the tests give the graph (settings values are 0x00BBGGRR).
OUTLINE = (0, 255, 0)
OUTLINE_SETTING = 0x00FF00
DOT = (255, 0, 0)  # the default point colour


def find_outline(shot, area):
    """The plot's outline as (left, top, right, bottom) edge pixels, inclusive, within area."""
    xs, ys = [], []
    for y in range(max(area.y, 0), min(area.bottom, shot.height)):
        row = shot.row(y, max(area.x, 0), min(area.right, shot.width))
        for i in range(0, len(row), 3):
            if tuple(row[i:i + 3]) == OUTLINE:
                xs.append(area.x + i // 3)
                ys.append(y)
    if not xs:
        raise AssertionError("no plot outline in view")
    return min(xs), min(ys), max(xs), max(ys)


def marker_centres(shot, area):
    """Centres of the bounding boxes of the connected runs of point-coloured pixels, left to right."""
    seen = set()
    pixels = set()
    for y in range(max(area.y, 0), min(area.bottom, shot.height)):
        row = shot.row(y, max(area.x, 0), min(area.right, shot.width))
        for i in range(0, len(row), 3):
            if tuple(row[i:i + 3]) == DOT:
                pixels.add((max(area.x, 0) + i // 3, y))
    centres = []
    for start in sorted(pixels):
        if start in seen:
            continue
        stack, blob = [start], []
        seen.add(start)
        while stack:
            x, y = stack.pop()
            blob.append((x, y))
            for n in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if n in pixels and n not in seen:
                    seen.add(n)
                    stack.append(n)
        bx = [p[0] for p in blob]
        by = [p[1] for p in blob]
        centres.append(((min(bx) + max(bx)) / 2, (min(by) + max(by)) / 2))
    return sorted(centres)


def expected_points(left, top, right, plot_height, laps, axis_top):
    """Where the rules put the points (laps in ms, None for an untimed row): x steps by the plot's
    width over the number of rows from its left edge; y rises from the baseline, plot_height pixels
    below the outline's top, by plot_height * lap / axis_top, truncated."""
    spacing = (right - left + 1) // len(laps)
    baseline = top + plot_height
    return [(left + spacing * i, baseline - (plot_height * lap // axis_top if lap else 0))
            for i, lap in enumerate(laps)]


def assert_points(test, found, expected, what):
    test.assertEqual(len(found), len(expected), f"{what}: markers found at {found}")
    for (fx, fy), (ex, ey) in zip(found, expected):
        test.assertLessEqual(abs(fx - ex), 1, f"{what}: marker at {(fx, fy)}, expected {(ex, ey)}")
        test.assertLessEqual(abs(fy - ey), 1, f"{what}: marker at {(fx, fy)}, expected {(ex, ey)}")


def outline_area(outline, margin):
    left, top, right, bottom = outline
    return Rect(left - margin, top - margin, right - left + 1 + 2 * margin, bottom - top + 1 + 2 * margin)
