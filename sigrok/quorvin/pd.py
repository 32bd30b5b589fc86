# SPDX-License-Identifier: MIT

'''Decodes a capture of the Quorvin programmer's cable into its operations,
the chip's bus cycles and the chip commands.'''

import sys

import sigrokdecode as srd

from .commands import CommandTracker

# Channel indices, in the order of `channels` and `optional_channels`.
D0, D1, D2 = 0, 1, 2  # address clock, address bit, read clock
READ_BACK, PARALLEL_MODE, WRITE_STROBE, CHIP_ACCESS = 8, 9, 10, 11

# The programmer's address register holds 24 bits, and a bus cycle begins
# with a shift of exactly that many: after any other count the register holds
# an address the PC did not mean.
ADDRESS_BITS = 24
ADDRESS_MASK = (1 << ADDRESS_BITS) - 1
# A read-back byte is eight samples of pin 10.
SAMPLES_PER_BYTE = 8
# What an optional channel reads as when it is not assigned.
UNASSIGNED = 255

ANN_ADDRESS_BIT, ANN_SAMPLE, ANN_LOAD, ANN_STROBE = 0, 1, 2, 3
ANN_SHIFT, ANN_READ_BACK, ANN_PARALLEL = 4, 5, 6
ANN_WRITE, ANN_READ = 7, 8
ANN_COMMAND = 9
ANN_ACCESS = 10
ANN_WARNING = 11


def address_text(address):
    return '0x%05X' % address


class Decoder(srd.Decoder):
    api_version = 3
    id = 'quorvin'
    name = 'Quorvin'
    longname = 'Quorvin flash programmer'
    desc = 'Parallel-port flash programmer: address shifts, read-back, writes, chip commands.'
    license = 'mit'
    inputs = ['logic']
    outputs = []
    # PulseView's categories of decoders: a PC's parallel port, debugging a
    # programmer, a flash memory.
    tags = ['PC', 'Debug/trace', 'Memory']
    channels = tuple(
        {'id': 'pin%d_d%d' % (bit + 2, bit), 'name': 'D%d' % bit,
         'desc': 'Data line %d (pin %d)%s' % (bit, bit + 2, role)}
        for bit, role in enumerate(
            (', address clock', ', address bit', ', read clock', '', '', '', '', ''))) + (
        {'id': 'pin10_read_back', 'name': 'Read-back',
         'desc': 'Read-back data, status bit 6 (pin 10): low is a 1 bit'},
        {'id': 'pin14_parallel_mode', 'name': 'Parallel mode',
         'desc': 'Parallel mode, control bit 1 (pin 14): active low'},
        {'id': 'pin17_write_strobe', 'name': 'Write strobe',
         'desc': 'Write strobe, control bit 3 (pin 17): writes on its rising edge'},
    )
    optional_channels = (
        {'id': 'pin16_chip_access', 'name': 'Chip access',
         'desc': 'Chip access, control bit 2 (pin 16): active high'},
    )
    annotations = (
        ('address-bit', 'Address bit'),
        ('sample', 'Read-back sample'),
        ('load', 'Load pulse'),
        ('strobe', 'Write strobe'),
        ('shift', 'Address shift'),
        ('read-back', 'Read-back byte'),
        ('parallel', 'Parallel byte'),
        ('write', 'Write cycle'),
        ('read', 'Read cycle'),
        ('command', 'Chip command'),
        ('access', 'Chip access'),
        ('warning', 'Warning'),
    )
    annotation_rows = (
        ('pulses', 'Bits and pulses', (ANN_ADDRESS_BIT, ANN_SAMPLE, ANN_LOAD, ANN_STROBE)),
        ('operations', 'Operations', (ANN_SHIFT, ANN_READ_BACK, ANN_PARALLEL)),
        ('cycles', 'Bus cycles', (ANN_WRITE, ANN_READ)),
        ('commands', 'Chip commands', (ANN_COMMAND,)),
        ('access', 'Chip access', (ANN_ACCESS,)),
        ('warnings', 'Warnings', (ANN_WARNING,)),
    )

    def __init__(self):
        self.reset()

    def reset(self):
        self.samplerate = None
        self.address = 0
        self.commands = CommandTracker()
        self.shift = None  # [start sample, end sample, bit count] of the shift under way
        self.bit_start = None  # rising edge of the address clock being shown
        self.cycle_start = None  # where the current bus cycle's address shift began
        self.load_start = None
        self.read = None  # (address, [(start sample, bit)...]) of the read-back under way
        self.sample_start = None
        self.parallel_start = None
        self.strobe_start = None
        self.written = None  # the byte the last strobe wrote
        # (start sample, address, byte) of the write cycle whose strobe wrote:
        # the cycle ends as the PC ends it, with parallel mode cleared.
        self.write_cycle = None
        self.access_start = None
        # The bit count of the shift that ended last, while no cycle has
        # taken it yet; the count that a parallel byte found.
        self.shifted = None
        self.write_shift = None
        self.cycles_found = 0
        self.data_moved = False

    def start(self):
        self.out_ann = self.register(srd.OUTPUT_ANN)

    def metadata(self, key, value):
        if key == srd.SRD_CONF_SAMPLERATE:
            self.samplerate = value

    def put_ann(self, start, end, cls, texts):
        self.put(start, end, self.out_ann, [cls, list(texts)])

    def decode(self):
        pins = self.wait()
        if pins[CHIP_ACCESS] == 1:
            self.access_start = self.samplenum
        # Any change on any line; an unassigned optional channel never matches.
        conditions = [{channel: 'e'} for channel in range(CHIP_ACCESS + 1)]
        while True:
            before = pins
            try:
                pins = self.wait(conditions)
            except Exception:
                # The capture has ended: libsigrokdecode stops the decoder by
                # failing its wait.
                self.capture_ended()
                raise
            # The PC writes one register at a time, and in every operation it
            # sets the control lines before it drives the data lines: should
            # both change within one sample, the data lines count under the
            # new control levels.
            self.control_changed(before, pins)
            self.data_changed(before, pins)

    # Control lines: parallel mode, the write strobe and chip access.

    def capture_ended(self):
        '''Lines that moved but made no bus cycle mostly mean channels mapped
        by position: sigrok-cli does that unless each is named.'''
        self.end_write_cycle(self.samplenum)
        if self.cycles_found == 0 and self.data_moved:
            text = ('no bus cycle found: is each channel mapped to its line? '
                    'e.g. -P quorvin:pin2_d0=D0:pin3_d1=D1:... with the capture\'s own names')
            self.put_ann(0, self.samplenum, ANN_WARNING, (text, 'no bus cycle'))
            sys.stderr.write('quorvin: %s\n' % text)

    def break_commands(self, start, end):
        '''Something that is no bus cycle stands between two: no command
        spans it, as in `quorvin-trace decode`.'''
        self.put_commands(self.commands.other(start, end))

    def control_changed(self, before, pins):
        now = self.samplenum
        # An address shift moves only the data lines: parallel mode or chip
        # access switched ends it. The write strobe moving with parallel mode
        # off writes nothing, and the shift goes on across it.
        if any(before[line] != pins[line] for line in (PARALLEL_MODE, CHIP_ACCESS)):
            self.end_shift()
        parallel = pins[PARALLEL_MODE] == 0
        if not parallel and before[PARALLEL_MODE] == 0:
            self.end_write_cycle(now)
        if before[CHIP_ACCESS] != pins[CHIP_ACCESS] and UNASSIGNED not in (
                before[CHIP_ACCESS], pins[CHIP_ACCESS]):
            self.forget_shift(now)
            self.break_commands(now, now)
            if pins[CHIP_ACCESS] == 1:
                self.access_start = now
            elif self.access_start is not None:
                self.put_ann(self.access_start, now, ANN_ACCESS, ('chip access', 'access'))
                self.access_start = None

        if parallel and before[PARALLEL_MODE] == 1:
            self.end_read()
            self.parallel_start = now
            self.written = None
            self.write_shift = self.shifted
            self.shifted = None
            if pins[WRITE_STROBE] == 0:
                self.strobe_start = now
        if before[WRITE_STROBE] == 1 and pins[WRITE_STROBE] == 0 and parallel:
            self.strobe_start = now
        # The chip takes the byte when the strobe ends with parallel mode on.
        if before[WRITE_STROBE] == 0 and pins[WRITE_STROBE] == 1 and parallel:
            self.strobe(before, now)
        if not parallel and before[PARALLEL_MODE] == 0 and self.parallel_start is not None:
            value = self.written if self.written is not None else self.data_byte(pins)
            self.put_ann(self.parallel_start, now, ANN_PARALLEL,
                         ('parallel byte 0x%02X' % value, '0x%02X' % value, '%02X' % value))
            self.parallel_start = None

    def strobe(self, pins, now):
        self.end_write_cycle(now)
        value = self.data_byte(pins)
        start = self.strobe_start if self.strobe_start is not None else now
        length = ''
        if self.samplerate:
            length = ' %.3f us' % ((now - start) * 1e6 / self.samplerate)
        self.put_ann(start, now, ANN_STROBE, ('write strobe' + length, 'strobe', 'S'))
        self.strobe_start = None
        self.written = value
        cycle_start = self.cycle_start if self.cycle_start is not None else start
        self.cycle_start = None
        if self.write_shift != ADDRESS_BITS:
            self.put_ann(cycle_start, now, ANN_WARNING,
                         ('byte 0x%02X strobed %s: no write cycle'
                          % (value, self.shift_text(self.write_shift)), 'no write cycle'))
            self.break_commands(cycle_start, now)
            return
        self.write_shift = None
        self.write_cycle = (cycle_start, self.address, value)

    def end_write_cycle(self, now):
        '''The write cycle whose strobe wrote ends here.'''
        if self.write_cycle is None:
            return
        start, address, value = self.write_cycle
        self.write_cycle = None
        self.cycles_found += 1
        self.put_ann(start, now, ANN_WRITE,
                     ('write %s <- 0x%02X' % (address_text(address), value),
                      'W %s %02X' % (address_text(address), value), 'W'))
        self.put_commands(self.commands.write(start, now, address, value))

    def put_commands(self, commands):
        for start, end, texts in commands:
            self.put_ann(start, end, ANN_COMMAND, texts)

    @staticmethod
    def shift_text(count):
        if count is None:
            return 'without an address shift before it'
        return 'after a %d-bit address shift' % count

    def forget_shift(self, now):
        '''A shift that no cycle took stands on its own.'''
        if self.shifted is not None:
            self.break_commands(now, now)
        self.shifted = None

    @staticmethod
    def data_byte(pins):
        return sum(pins[bit] << bit for bit in range(8))

    # Data lines: the address clock and bit, the read clock.

    def data_changed(self, before, pins):
        now = self.samplenum
        if any(before[line] != pins[line] for line in (D0, D1, D2)):
            self.data_moved = True
        # In parallel mode the data lines carry a byte and clock nothing.
        if pins[PARALLEL_MODE] == 0:
            return
        if before[D0] == 0 and pins[D0] == 1:
            self.address_clock(pins[D1], now)
        if before[D0] == 1 and pins[D0] == 0 and self.bit_start is not None:
            self.put_ann(self.bit_start[0], now, ANN_ADDRESS_BIT, ('%d' % self.bit_start[1],))
            self.bit_start = None
            if self.shift is not None:
                self.shift[1] = now
        if before[D2] == 0 and pins[D2] == 1:
            self.end_shift()
            if pins[D1] == 1:
                self.load(now)
            elif self.read is not None:
                # The PC sampled pin 10 before this pulse shifts the next bit out.
                self.sample_start = now
                self.read[1].append((now, 1 if before[READ_BACK] == 0 else 0))
        if before[D2] == 1 and pins[D2] == 0:
            self.read_clock_fell(now)

    def address_clock(self, bit, now):
        self.end_read()
        if self.shift is None:
            self.forget_shift(now)
            self.shift = [now, now, 0]
            self.cycle_start = now
        self.shift[2] += 1
        self.bit_start = (now, bit)
        self.address = ((self.address << 1) | bit) & ADDRESS_MASK

    def load(self, now):
        self.end_read()
        self.load_start = now
        # A read-back without its 24-bit address is shown, but is no read.
        self.read = (self.address if self.shifted == ADDRESS_BITS else None, [])
        if self.read[0] is None:
            self.put_ann(now, now, ANN_WARNING,
                         ('read-back %s: no read cycle' % self.shift_text(self.shifted),
                          'no read cycle'))
            self.break_commands(now, now)
            self.cycle_start = now
        self.shifted = None
        if self.cycle_start is None:
            self.cycle_start = now

    def read_clock_fell(self, now):
        if self.load_start is not None:
            self.put_ann(self.load_start, now, ANN_LOAD, ('load', 'L'))
            self.load_start = None
            return
        if self.read is None or self.sample_start is None:
            return
        address, samples = self.read
        self.put_ann(self.sample_start, now, ANN_SAMPLE, ('%d' % samples[-1][1],))
        self.sample_start = None
        if len(samples) < SAMPLES_PER_BYTE:
            return
        value = sum(bit << (7 - index) for index, (_, bit) in enumerate(samples))
        self.put_ann(samples[0][0], now, ANN_READ_BACK,
                     ('read-back 0x%02X' % value, '0x%02X' % value, '%02X' % value))
        if address is None:
            self.cycle_start = None
            self.read = None
            return
        self.cycles_found += 1
        self.put_ann(self.cycle_start, now, ANN_READ,
                     ('read %s -> 0x%02X' % (address_text(address), value),
                      'R %s %02X' % (address_text(address), value), 'R'))
        self.put_commands(self.commands.read(self.cycle_start, now))
        self.cycle_start = None
        self.read = None

    # Ends of operations that the next operation implies.

    def end_shift(self):
        if self.shift is None:
            return
        start, end, count = self.shift
        register = '0x%06X' % self.address
        self.put_ann(start, end, ANN_SHIFT,
                     ('shift %s (%d bit%s)' % (register, count, '' if count == 1 else 's'),
                      'shift %s' % register, register))
        self.shift = None
        self.shifted = count

    def end_read(self):
        if self.read is None:
            return
        samples = self.read[1]
        start = samples[0][0] if samples else self.load_start
        self.put_ann(start if start is not None else self.samplenum, self.samplenum, ANN_WARNING,
                     ('read-back ended after %d of 8 samples' % len(samples), 'short read-back'))
        self.read = None
        self.cycle_start = None
