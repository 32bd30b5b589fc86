# SPDX-License-Identifier: MIT

'''The flash chip's JEDEC-style software commands, found in its bus cycles
the way `quorvin-trace decode` finds them in a trace.'''

UNLOCK_1 = (0x5555, 0xAA)
UNLOCK_2 = (0x2AAA, 0x55)
COMMAND_ADDRESS = 0x5555
SETUP = 0x80
SECOND_BYTE = 0x40
# Any byte may follow the unlock pair; these have names.
COMMAND_NAMES = {
    0x90: ('identification entry (0x90)', 'ID entry'),
    0xF0: ('identification exit (0xF0)', 'ID exit'),
}
SIX_CYCLE_NAME = ('six-cycle command 0x80/0x40', '0x80/0x40')
UNLOCK_NAME = ('unlock',)

# The longest sequence a command takes: unlock, 0x80, unlock, 0x40.
LONGEST = 6


def _matches(cycles, pattern):
    '''Whether `cycles` (write cycles as (address, byte), or None for a read)
    follow `pattern`, whose byte None stands for any byte.'''
    return len(cycles) <= len(pattern) and all(
        cycle is not None and cycle[0] == address and (byte is None or cycle[1] == byte)
        for cycle, (address, byte) in zip(cycles, pattern))


SIX_CYCLE = (UNLOCK_1, UNLOCK_2, (COMMAND_ADDRESS, SETUP), UNLOCK_1, UNLOCK_2,
             (COMMAND_ADDRESS, SECOND_BYTE))
COMMAND = (UNLOCK_1, UNLOCK_2, (COMMAND_ADDRESS, None))
UNLOCK = (UNLOCK_1, UNLOCK_2)


class CommandTracker:
    '''Groups consecutive bus cycles into commands, from the first cycle on:
    the six-cycle command where it is complete, else the unlock pair and a
    command byte to 0x5555, else the unlock pair alone; a cycle that begins
    none of these stands alone. A read between the cycles of a command breaks
    it. A command is known once the cycles after it can no longer make it a
    longer one.'''

    def __init__(self):
        self.pending = []  # (start sample, end sample, (address, byte) or None)

    def write(self, start, end, address, value):
        '''Takes a write cycle; returns the commands it settles, as
        (start sample, end sample, texts).'''
        self.pending.append((start, end, (address, value)))
        return self._settle()

    def read(self, start, end):
        '''Takes a read cycle; returns the commands it settles.'''
        self.pending.append((start, end, None))
        return self._settle()

    def other(self, start, end):
        '''Takes what is no bus cycle but stands between two (a shift or a
        byte of no cycle, chip access switched): it breaks a command as a
        read does. Returns the commands it settles.'''
        return self.read(start, end)

    def _settle(self):
        found = []
        while self.pending:
            cycles = [cycle for _, _, cycle in self.pending]
            if len(cycles) < LONGEST and any(
                    len(cycles) < len(pattern) and _matches(cycles, pattern)
                    for pattern in (SIX_CYCLE, COMMAND, UNLOCK)):
                break  # the next cycles may still make a longer command
            count, texts = self._longest_at_start(cycles)
            if texts is not None:
                found.append((self.pending[0][0], self.pending[count - 1][1], texts))
            del self.pending[:count]
        return found

    @staticmethod
    def _longest_at_start(cycles):
        if len(cycles) >= 6 and _matches(cycles[:6], SIX_CYCLE):
            return 6, SIX_CYCLE_NAME
        if len(cycles) >= 3 and _matches(cycles[:3], COMMAND):
            byte = cycles[2][1]
            return 3, COMMAND_NAMES.get(byte, ('command 0x%02X' % byte,))
        if len(cycles) >= 2 and _matches(cycles[:2], UNLOCK):
            return 2, UNLOCK_NAME
        return 1, None
