'''The flash chip's JEDEC-style software commands, recognised in its bus cycles.'''

# Each command begins with the two unlock cycles and ends with a command byte
# written to the first unlock address.
UNLOCK = ((0x5555, 0xAA), (0x2AAA, 0x55))

# (write cycles as (address, byte), annotation texts, longest first)
COMMANDS = (
    (UNLOCK + ((0x5555, 0x90),), ('identification entry', 'ID entry')),
    (UNLOCK + ((0x5555, 0xF0),), ('identification exit', 'ID exit')),
    # The six-cycle command: locks the top block of the chip.
    (UNLOCK + ((0x5555, 0x80),) + UNLOCK + ((0x5555, 0x40),), ('block lock (0x80/0x40)', 'lock')),
)


class CommandTracker:
    '''Follows the write cycles the chip sees and tells when they complete a
    command. A write out of order drops the sequence being built, as it does
    in the chip, and may itself begin a new one; reads leave it alone.'''

    def __init__(self):
        self.sequence = []  # (address, byte) of the cycles so far
        self.start = None  # sample where the sequence began

    def write(self, start, address, value):
        '''Takes one write cycle that began at sample `start`. Returns
        (first sample, texts) of the command it completes, or None.'''
        if not self.sequence:
            self.start = start
        self.sequence.append((address, value))
        for cycles, texts in COMMANDS:
            if tuple(self.sequence) == cycles:
                self.sequence = []
                return self.start, texts
        if not self._begins_command(self.sequence):
            # The cycle out of order may itself begin a new command.
            self.sequence = [(address, value)] if self._begins_command([(address, value)]) else []
            self.start = start
        return None

    @staticmethod
    def _begins_command(sequence):
        return any(tuple(sequence) == cycles[:len(sequence)] for cycles, _ in COMMANDS)
