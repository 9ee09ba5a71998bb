"""The chain as seen in one screenshot: the eggs in chain order (front first, the one furthest
along the track's way), how fast each rolls, and where each will be a moment later.

An egg's place is the cell of the way nearest to it, counted in steps from the entrance; the
chain rolls about 8.6 steps a second (one step per 0.1 s, on the first frame after it). The
game's runs are runs of equal colours next to each other in chain order.
"""
import statistics

from . import field

CHAIN_STEPS_PER_SECOND = 8.6
MATCH_STEPS = 8          # an egg is the same as one in the earlier screenshot this close
STEADY_STEPS = 3         # an egg rolling this close to the chain's speed rolls with the chain
BASELINE = 0.6           # seconds back to the screenshot speeds are measured against: the
                         # moment of a screenshot is known to a tenth of a second or so


class Chain:
    @staticmethod
    def earlier(history, moment):
        """The chain to measure speeds against: the latest one at least BASELINE old, else
        the oldest one there is."""
        for chain in reversed(history):
            if chain.moment <= moment - BASELINE:
                return chain
        return history[0] if history else None

    def __init__(self, eggs, way, moment, previous=None):
        self.way = way
        self.moment = moment
        placed = [(way.nearest(*egg.grid)[0], egg) for egg in eggs]
        placed.sort(key=lambda pair: -pair[0])
        self.steps = [step for step, _ in placed]
        self.eggs = [egg for _, egg in placed]
        self.speed = CHAIN_STEPS_PER_SECOND
        self.speeds = [None] * len(self.eggs)
        if previous is not None and previous.eggs and moment > previous.moment:
            self._follow(previous)

    def _follow(self, previous):
        """Each egg's speed from the same egg in the previous screenshot."""
        elapsed = self.moment - previous.moment
        expected = [step + previous.speed * elapsed for step in previous.steps]
        for i, (step, egg) in enumerate(zip(self.steps, self.eggs)):
            best = None
            for j, guess in enumerate(expected):
                distance = abs(step - guess)
                if distance > MATCH_STEPS:
                    continue
                # The same look first: a bonus egg turns plain again, and a plain one bonus.
                rank = (previous.eggs[j].look != egg.look, distance)
                if best is None or rank < best[0]:
                    best = (rank, j)
            if best is not None:
                self.speeds[i] = (step - previous.steps[best[1]]) / elapsed
        rolling = [speed for speed in self.speeds if speed is not None and 3 <= speed <= 12]
        if rolling:
            self.speed = statistics.median(rolling)

    def __len__(self):
        return len(self.eggs)

    def steady(self, i):
        """The egg rolls with the chain (not catching up, not rolling back, not just seen)."""
        return self.speeds[i] is not None and abs(self.speeds[i] - self.speed) <= STEADY_STEPS

    def step_at(self, i, moment):
        return min(self.steps[i] + self.speed * (moment - self.moment), len(self.way) - 1)

    def position(self, i, moment):
        """Centre of egg i's picture at a clock time."""
        return field.grid_to_egg_centre(*self.way.cell(self.step_at(i, moment)))

    def positions_at(self, moment):
        return [self.position(i, moment) for i in range(len(self.eggs))]

    def run(self, i):
        """(first, last) chain indices of the run of egg i's look around it."""
        look = self.eggs[i].look
        first = last = i
        while first > 0 and self.eggs[first - 1].look == look:
            first -= 1
        while last < len(self.eggs) - 1 and self.eggs[last + 1].look == look:
            last += 1
        return first, last

    def looks(self):
        return [egg.look for egg in self.eggs]
