"""The level table: reads tools/src/levels.txt, checks every layout against the rules of the board,
derives the later-cycle layouts, the round times and where each board stands on the screen."""

ROUNDS_PER_LEVEL = [5, 6, 7, 8, 10]
MAX_ROWS = 10
MAX_COLUMNS = 11
CELL = 40

# The board stands right of the round's HUD (x 0 to 240), centred in what is left of the screen.
BOARD_CENTRE = (520, 306)
PICTURE_MARGIN = 14

SECONDS_PER_CELL = {1: 4.2, 2: 3.8, 3: 3.5, 4: 3.2, 5: 3.0}
TWO_STEP_FACTOR = 1.7
SECONDS_PER_LAYER = 3.0


class LayoutError(Exception):
    pass


class Round:
    def __init__(self, level, number):
        self.level = level
        self.number = number
        self.values = {}
        self.rows_top_first = []
        self.hirows_top_first = None

    @property
    def goal(self):
        return int(self.values["goal"])

    def value(self, key):
        return self.values.get(key, self.level.values.get(key))

    # Layout strings as the configuration stores them: the first is the bottom row.
    @property
    def rows(self):
        return list(reversed(self.rows_top_first))

    @property
    def hirows(self):
        return list(reversed(self.hirows_top_first))

    @property
    def columns(self):
        return len(self.rows_top_first[0])

    @property
    def height(self):
        return len(self.rows_top_first)

    def cells(self, top_first=None):
        grid = top_first or self.rows_top_first
        return [(c, self.height - 1 - i) for i, line in enumerate(grid) for c, ch in enumerate(line) if ch != "0"]

    def layers(self, top_first):
        return sum(int(ch) - 1 for line in top_first for ch in line if ch not in "01")

    @property
    def time(self):
        if "time" in self.values:
            return int(self.values["time"])
        if self.goal == 0:
            return 60 + 15 * self.level.number
        per_cell = SECONDS_PER_CELL[self.level.number] * (TWO_STEP_FACTOR if self.goal == 2 else 1.0)
        extra = (self.layers(self.hirows_top_first) - self.layers(self.rows_top_first)) / 2.0
        t = len(self.cells()) * per_cell + (self.layers(self.rows_top_first) + extra) * SECONDS_PER_LAYER
        return int(round(t / 10.0)) * 10

    # Screen geometry: cell (c, r) stands at (origin x + 40 c, origin y - 40 r). A round may give
    # its own centre ("centre=x,y").
    @property
    def centre(self):
        if "centre" in self.values:
            x, y = self.values["centre"].split(",")
            return (int(x), int(y))
        return BOARD_CENTRE

    @property
    def top_left(self):
        cx, cy = self.centre
        return (cx - CELL * self.columns // 2, cy - CELL * self.height // 2)

    @property
    def origin(self):
        x, top = self.top_left
        return (x, top + CELL * (self.height - 1))

    @property
    def picture_rect(self):
        x, top = self.top_left
        return (x - PICTURE_MARGIN, top - PICTURE_MARGIN,
                CELL * self.columns + 2 * PICTURE_MARGIN, CELL * self.height + 2 * PICTURE_MARGIN)

    @property
    def offset(self):
        return self.picture_rect[:2]

    @property
    def row_offset(self):
        px, py = self.offset
        ox, oy = self.origin
        return (ox - px, oy - py)


class Level:
    def __init__(self, number):
        self.number = number
        self.values = {}
        self.rounds = []


def derive_hirows(rnd):
    """Later cycles keep the board's shape (its picture shows the cells) and bury more of it:
    every cover gains a layer and a scatter of open cells gets a cover."""
    grid = [list(line) for line in rnd.rows_top_first]
    if rnd.goal == 0:
        return ["".join(line) for line in grid]
    h, w = rnd.height, rnd.columns
    for i in range(h):
        for c in range(w):
            ch = grid[i][c]
            r = h - 1 - i
            if ch in "2345678":
                grid[i][c] = str(min(int(ch) + 1, 5))
            elif ch == "1" and 0 < i and 0 < c < w - 1 and (c + 3 * r) % 7 == 3 and not _below_hole(rnd.rows_top_first, c, i):
                grid[i][c] = "2"
    return ["".join(line) for line in grid]


def _below_hole(top_first, c, i):
    return any(top_first[j][c] == "0" for j in range(i))


def check_round(rnd):
    where = "level %d round %d" % (rnd.level.number, rnd.number)
    for name, grid in (("rows", rnd.rows_top_first), ("hirows", rnd.hirows_top_first)):
        if not grid:
            raise LayoutError("%s: no %s" % (where, name))
        if len(grid) > MAX_ROWS:
            raise LayoutError("%s: %s has %d rows, at most %d" % (where, name, len(grid), MAX_ROWS))
        width = len(grid[0])
        if width > MAX_COLUMNS:
            raise LayoutError("%s: %s is %d wide, at most %d" % (where, name, width, MAX_COLUMNS))
        for line in grid:
            if len(line) != width or any(ch not in "0123456789" for ch in line):
                raise LayoutError("%s: %s row %r is not %d digits" % (where, name, line, width))
        for c in range(width):
            column = [grid[i][c] for i in range(len(grid))]  # top first
            if all(ch == "0" for ch in column):
                continue
            if column[0] == "0":
                raise LayoutError("%s: %s column %d has cells but none in the top row" % (where, name, c))
            for i, ch in enumerate(column):
                if ch == "0" and sum(1 for x in column[i + 1:] if x != "0") > 1:
                    raise LayoutError("%s: %s column %d has more than one cell under a hole" % (where, name, c))
        if rnd.goal == 0 and any(ch not in "01" for line in grid for ch in line):
            raise LayoutError("%s: %s has covers in a round of goal 0" % (where, name))
        for i, line in enumerate(grid):
            for c, ch in enumerate(line):
                if ch not in "01" and _below_hole(grid, c, i):
                    raise LayoutError("%s: %s has a cover below a hole at column %d" % (where, name, c))
    if [[ch == "0" for ch in line] for line in rnd.rows_top_first] != [[ch == "0" for ch in line] for line in rnd.hirows_top_first]:
        raise LayoutError("%s: the later-cycle layout must keep the cells of the board picture" % where)
    if rnd.goal not in (0, 1, 2):
        raise LayoutError("%s: goal %d" % (where, rnd.goal))
    first = int(rnd.level.values["firstitemnum"])
    for key in ("items", "items4", "items5"):
        n = int(rnd.value(key))
        if first < 1 or first + n > 10:
            raise LayoutError("%s: first kind %d with %d kinds passes kind 9" % (where, first, n))
    x, y, w, h = rnd.picture_rect
    if x < 250 or y < 0 or x + w > 800 or y + h > 600:
        raise LayoutError("%s: the board does not fit beside the HUD" % where)


def check_table(levels):
    if [len(level.rounds) for level in levels] != ROUNDS_PER_LEVEL:
        raise LayoutError("the table must hold levels of %s rounds" % ROUNDS_PER_LEVEL)
    first = levels[0].rounds[0]
    if first.goal != 1 or any(ch != "1" for line in first.rows_top_first for ch in line):
        raise LayoutError("the first board must be a plain board of goal 1")
    cycle_one = [r for level in levels for r in level.rounds]
    if not any(any(ch in "23456789" for line in r.rows_top_first for ch in line) for r in cycle_one):
        raise LayoutError("no board of the first cycle has covers")
    if not any(any(ch in "3456789" for line in r.rows_top_first for ch in line) for r in cycle_one):
        raise LayoutError("no board of the first cycle has a cover of two layers")


def load(path):
    levels = []
    level = rnd = None
    mode = None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            words = line.split()
            if words[0] == "level":
                level = Level(int(words[1]))
                levels.append(level)
                rnd, mode = None, None
            elif words[0] == "round":
                rnd = Round(level, int(words[1]))
                level.rounds.append(rnd)
                mode = None
            elif line in ("rows", "hirows"):
                mode = line
                if mode == "hirows":
                    rnd.hirows_top_first = []
            elif "=" in line:
                key, value = line.split("=", 1)
                (rnd.values if rnd else level.values)[key] = value
                mode = None
            elif mode == "rows":
                rnd.rows_top_first.append(line)
            elif mode == "hirows":
                rnd.hirows_top_first.append(line)
            else:
                raise LayoutError("%s: cannot read %r" % (path, line))
    for level in levels:
        for r in level.rounds:
            if r.hirows_top_first is None:
                r.hirows_top_first = derive_hirows(r)
            check_round(r)
    check_table(levels)
    return levels
