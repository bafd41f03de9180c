"""A game server on the loopback interface, written from the frame layout alone.

Usage: peer.py SIGNING_KEY. It prints its websocket port and its HTTP port, and ends when its input is closed.
A request's "Note" tells it what to do; "Amount" comes back as "Balance".
"""
import asyncio
import base64
import gzip
import hashlib
import hmac
import json
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, HTTPServer

import brotli
import websockets

KEY = sys.argv[1].encode()
CLAIMS = json.dumps({"exp": int(time.time()) + 3600, "unique_name": "peer"}).encode()
TOKEN = "head." + base64.urlsafe_b64encode(CLAIMS).decode().rstrip("=") + ".signature"
JSON, GZIP, BROTLI = 256, 1, 2
PACK = {0: bytes, GZIP: gzip.compress, BROTLI: brotli.compress}
UNPACK = {0: bytes, GZIP: gzip.decompress, BROTLI: brotli.decompress}
REQUEST = struct.Struct("<BBBqqHi")
RESPONSE = struct.Struct("<BHqqqHi")

in_maintenance = False


class Accounts(BaseHTTPRequestHandler):
    def do_POST(self):
        body = json.loads(self.rfile.read(int(self.headers["Content-Length"])))
        if self.path != "/api/account/login/v2" or body["LoginInfo"]["LoginToken"]["Token"] != "account":
            return self.answer(403, {})
        self.answer(200, {"Result": 1, "LoginToken": {"AccessToken": TOKEN, "PublicId": "peer"}})

    def do_GET(self):
        log = {"FromDate": "2000-01-01T00:00:00Z", "ToDate": "2999-01-01T00:00:00Z", "Message": "Digging"}
        self.answer(200 if self.path == "/maintenance/127.0.0.1" else 404, {"Log": log if in_maintenance else None})

    def answer(self, status, body):
        self.send_response(status)
        self.end_headers()
        self.wfile.write(json.dumps(body).encode())

    def log_message(self, *_):
        pass


def frame(request_id, body, compression=0, code=200):
    payload = PACK[compression](json.dumps(body).encode())
    now = int(time.time() * 1000)
    return RESPONSE.pack(3, code, request_id, now, now, JSON | compression, len(payload)) + payload


async def admit(_, headers):
    if in_maintenance:
        return 503, [], b""
    if headers["Authorization"] != "Bearer " + TOKEN or headers["Platform"] != "Android":
        return 401, [], b""


async def serve(socket):
    global in_maintenance
    held = []
    async for message in socket:
        version, _, _, request_id, _, word, length = REQUEST.unpack_from(message)
        signed, signature = message[:REQUEST.size + length], message[REQUEST.size + length:]
        if version != 4 or signature != hmac.new(KEY, signed, hashlib.sha256).digest():
            await socket.send(frame(request_id, {"Msg": "Bad signature", "Code": 401}, code=401))
            continue

        compression = word & 0xFF
        request = json.loads(UNPACK[compression](signed[REQUEST.size:]))
        note, answer = request.get("Note"), {"Balance": request.get("Amount", 0)}
        if note == "hold":
            held.append(frame(request_id, answer))
            continue
        if note in ("drop", "maintenance"):
            in_maintenance = note == "maintenance"
            return socket.transport.abort()
        if note == "push":
            await socket.send(frame(0, {"ServiceId": 33, "Message": "Boo"}))
        if note == "noise":
            for noise in ("text", b"", b"\x03\xc8", RESPONSE.pack(3, 200, request_id, 0, 0, JSON, -1)):
                await socket.send(noise)
        if note == "context":
            answer["contextData"] = [{"Amount": 4, "poly_type": "PurseChange"}]

        await socket.send(frame(request_id, answer, compression))
        while held:
            await socket.send(held.pop())


async def main():
    accounts = HTTPServer(("127.0.0.1", 0), Accounts)
    threading.Thread(target=accounts.serve_forever, daemon=True).start()
    async with websockets.serve(serve, "127.0.0.1", 0, process_request=admit, close_timeout=1) as server:
        print(server.sockets[0].getsockname()[1], accounts.server_port, flush=True)
        await asyncio.to_thread(sys.stdin.read)


asyncio.run(main())
