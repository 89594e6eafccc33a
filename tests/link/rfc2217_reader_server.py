#!/usr/bin/python3
"""A scripted TKV-3 reader behind pyserial's RFC 2217 PortManager, for the network port tests.

Listens on 127.0.0.1 on a free port and serves one client at a time. Reports on stdout, one line
each: "listening PORT", "connected", the line settings the client asked for ("baudrate 4800",
"bytesize 8", "parity N", "stopbits 2", "dtr 1", "rts 1"), "rx HEX" for every line received
(without its carriage return) and "disconnected".
Commands on stdin, one a line, each confirmed by "ok COMMAND": "dsr 1" / "dsr 0" (raise / drop
DSR and notify), "send HEX" (raw bytes to the client, IAC-escaped), "mute 1" / "mute 0" (stop /
resume answering), "drop" (close the client's connection), "quit".
"""

import select
import socket
import sys

import serial.rfc2217 as rfc2217


def checksum(text):
    x = 0
    for c in text.encode('ascii'):
        x ^= c
    return '{:02X}'.format(x)


def framed(body):
    """A reply line: '#' + body + checksum of body."""
    return '#' + body + checksum(body)


# The reader's answers, by the line it receives. Replies without checksum are link answers.
ANSWERS = {
    '&': '!',
    '?': '!',
    framed('R_A'): framed('R_A0152V3.15'),
    framed('R_R_A_F_j_C'): framed('R_R00162A_A52V3.15   _F00_jOK1OK2_C+00000003E8'),
    framed('R_C_K_k_O_G_F'): framed('R_C+00000003E8_KC8_k00_O000000_G0000000F_F00'),
    framed('R_P_D_U_L_Q_T'): framed('R_P000019_D0004D2_U000064_L2000320000064_Q000100_T'),
    framed('R_I_S_W_V'): framed('R_I00003039_S01_W00007B_V5A'),
    framed('R_u_M1'): framed('R_u2_M1NETWORK READER'),
}


def report(*words):
    print(*words, flush=True)


class ScriptedReader:
    """Plays the serial port that PortManager drives: settings are reported, lines answered."""

    def __init__(self):
        self._settings = {}
        self.dsr = False
        self.cts = False
        self.ri = False
        self.cd = False
        self.xonxoff = False
        self.rtscts = False
        self.break_condition = False
        self._line = bytearray()
        self.replies = bytearray()
        self.mute = False

    def _setting(name, show=str):
        def get(self):
            return self._settings.get(name)

        def put(self, value):
            self._settings[name] = value
            report(name, show(value))

        return property(get, put)

    baudrate = _setting('baudrate')
    bytesize = _setting('bytesize')
    parity = _setting('parity')
    stopbits = _setting('stopbits')
    dtr = _setting('dtr', lambda v: int(bool(v)))
    rts = _setting('rts', lambda v: int(bool(v)))

    def reset_input_buffer(self):
        pass

    def reset_output_buffer(self):
        pass

    def write(self, data):
        for b in data:
            if b != 13:
                self._line.append(b)
                continue
            line = bytes(self._line)
            self._line.clear()
            report('rx', line.hex().upper())
            answer = ANSWERS.get(line.decode('latin-1'))
            if line == b'!':
                continue  # the acknowledgement expects nothing
            if answer is None:
                answer = '%'
            if self.mute:
                continue
            self.replies += answer.encode('ascii') + b'\r'


class Connection:
    def __init__(self, sock):
        self.sock = sock

    def write(self, data):
        self.sock.sendall(data)


def serve():
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(('127.0.0.1', 0))
    listener.listen(1)
    report('listening', listener.getsockname()[1])

    reader = ScriptedReader()
    client = None
    manager = None

    def drop():
        nonlocal client, manager
        if client is not None:
            client.close()
            client = None
            manager = None
            report('disconnected')

    while True:
        watched = [listener, sys.stdin] + ([client] if client else [])
        ready, _, _ = select.select(watched, [], [], 0.1)
        if listener in ready:
            sock, _ = listener.accept()
            drop()
            client = sock
            client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            report('connected')
            manager = rfc2217.PortManager(reader, Connection(client))
        if client is not None and client in ready:
            try:
                data = client.recv(4096)
            except OSError:
                data = b''
            if not data:
                drop()
            else:
                reader.write(b''.join(manager.filter(data)))
        if sys.stdin in ready:
            command = sys.stdin.readline()
            if not command:
                break
            words = command.split()
            if not words:
                continue
            if words[0] == 'quit':
                break
            if words[0] == 'dsr':
                reader.dsr = words[1] == '1'
                if manager:
                    manager.check_modem_lines()
            elif words[0] == 'send' and client is not None:
                client.sendall(b''.join(manager.escape(bytes.fromhex(words[1]))))
            elif words[0] == 'mute':
                reader.mute = words[1] == '1'
            elif words[0] == 'drop':
                drop()
            report('ok', words[0])
        if client is not None and reader.replies:
            client.sendall(b''.join(manager.escape(bytes(reader.replies))))
            reader.replies.clear()
    drop()


if __name__ == '__main__':
    serve()
