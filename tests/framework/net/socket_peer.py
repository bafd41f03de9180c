"""A socket-frame server on the loopback interface, written from the frame layout alone.

It prints its websocket port and ends when its input is closed. A request's "Note" line tells it what to do:
"echo" answers with the body and a "Lines" header naming the lines it got; "silent" never answers; "push" sends an
event first; "split" sends the answer as a fragmented message; "gzip" answers with a gzipped body.
"""
import asyncio
import gzip
import struct
import sys
import time

import websockets

HEADER = struct.Struct("<B3sqq")
REQUEST, RESPONSE, EVENTS = 7, 8, 5


def scramble(key, data):
    digits = str(key)
    return bytes(b ^ ((i % len(digits) + ord(digits[i % len(digits)]) - 48) & 0xFF) for i, b in enumerate(data))


def frame(code, request_id, lines, body):
    now = int((time.time() - 946684800) * 1000)
    rest = b"".join(f"{name}:{value}\n".encode() for name, value in lines) + b"\0" + body
    return HEADER.pack(code, len(rest).to_bytes(3, "little"), now, request_id) + scramble(now, rest)


async def serve(socket, _path=None):
    async for message in socket:
        code, length, stamp, request_id = HEADER.unpack_from(message)
        if int.from_bytes(length, "little") != len(message) - 20 or code != REQUEST:
            continue
        rest = scramble(stamp, message[20:])
        head, body = rest.split(b"\0", 1)
        lines = [line.split(":", 1) for line in head.decode().split("\n") if line]
        headers = {name: value for name, value in lines}
        if headers.get("Content-Encoding") == "gzip":
            body = gzip.decompress(body)
        note = headers.get("Note", "echo")
        names = ",".join(name for name, _ in lines)
        answer_id = int(headers.get("X-ID", request_id))
        if note == "silent":
            continue
        if note == "push":
            await socket.send(frame(EVENTS, 0, [("Kind", "pushed")], b"event"))
        if note == "gzip":
            await socket.send(frame(RESPONSE, answer_id, [("Content-Encoding", "gzip")], gzip.compress(body)))
            continue
        answer = frame(RESPONSE, answer_id, [("Lines", names)], body)
        if note == "split":
            await socket.send([answer[:7], answer[7:25], answer[25:]])
        else:
            await socket.send(answer)


async def main():
    async with websockets.serve(serve, "127.0.0.1", 0, max_size=None, close_timeout=1) as server:
        print(server.sockets[0].getsockname()[1], flush=True)
        await asyncio.to_thread(sys.stdin.read)


asyncio.run(main())
