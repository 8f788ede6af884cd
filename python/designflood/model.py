"""The deck as objects with named fields, on the deck model of the program:
``deck.jobs[0].basins[0].AREA = 14.2``.  A name the card does not have
raises AttributeError, a value of another kind TypeError, at once."""


class Fields:
    """A record of the deck: its fields by the names its cards give them."""

    __slots__ = ("_record", "_deck")

    def __init__(self, record, deck):
        object.__setattr__(self, "_record", record)
        object.__setattr__(self, "_deck", deck)

    def __getattr__(self, name):
        return self._record.get(name)

    def __setattr__(self, name, value):
        self._record.set(name, value)
        self._deck._changed()

    def __dir__(self):
        return self._record.names()

    def fields(self):
        """Every field, by name, in the order of the cards."""
        return {n: self._record.get(n) for n in self._record.names()}

    def __repr__(self):
        inner = ", ".join(f"{k}={_shown(v)}" for k, v in self.fields().items())
        return f"<{self._record.cards()} {inner}>"


def _shown(value):
    """A field's value as its repr shows it: a real as the shortest text of
    its stored single-precision value (C=0.6, not 0.6000000238418579)."""
    if isinstance(value, float):
        from ._core import value_text
        return value_text(value)
    return repr(value)


class Items:
    """A list of the deck (jobs, basins, zones, ...), read in place."""

    def __init__(self, count, item, wrap):
        self._count, self._item, self._wrap = count, item, wrap

    def __len__(self):
        return self._count()

    def __getitem__(self, k):
        n = len(self)
        if isinstance(k, slice):
            return [self[i] for i in range(n)[k]]
        if k < 0:
            k += n
        if not 0 <= k < n:
            raise IndexError(k)
        return self._wrap(self._item(k))

    def __iter__(self):
        return (self[k] for k in range(len(self)))


class Basin(Fields):
    """A basin: its title, its basin card, its zones (METHOD 2) and reaches (METHOD 4)."""

    __slots__ = ("_basin",)

    def __init__(self, basin, deck):
        super().__init__(basin.fields, deck)
        object.__setattr__(self, "_basin", basin)

    @property
    def zones(self):
        b = self._basin
        return Items(b.zone_count, b.zone, lambda r: Fields(r, self._deck))

    @property
    def reaches(self):
        b = self._basin
        return Items(b.reach_count, b.reach, lambda r: Fields(r, self._deck))


class Storm(Fields):
    """The design storm of a job (S1 to S3), and its ratios (S4) as RATIO."""

    __slots__ = ("_storm",)

    def __init__(self, storm, deck):
        super().__init__(storm.fields, deck)
        object.__setattr__(self, "_storm", storm)

    def __getattr__(self, name):
        if name == "RATIO":
            return list(self._storm.RATIO)
        return super().__getattr__(name)

    def __setattr__(self, name, value):
        if name == "RATIO":
            self._storm.RATIO = value  # numbers only, each checked by the binding
            self._deck._changed()
        else:
            super().__setattr__(name, value)


class Job(Fields):
    """A job: NBASIN and METHOD, its return periods, its storm and its basins."""

    __slots__ = ("_job",)

    def __init__(self, job, deck):
        super().__init__(job.fields, deck)
        object.__setattr__(self, "_job", job)

    @property
    def return_periods(self):
        j = self._job
        return Items(j.return_period_count, j.return_period, lambda r: Fields(r, self._deck))

    @property
    def storm(self):
        s = self._job.storm()
        return Storm(s, self._deck) if s is not None else None

    @property
    def basins(self):
        j = self._job
        return Items(j.basin_count, j.basin, lambda b: Basin(b, self._deck))
