"""A bundle server on the loopback interface for the download tests.

It prints its port and ends when its input is closed. /catalog.json lists the bundles and /catalog.hash names the
catalog's version; each bundle lies under its name. "broken.bundle" does not match its digest and "gone.bundle" is
missing. /bump makes a new catalog version that adds "late.bundle"; /requests lists the paths asked for so far.
"""
import hashlib
import json
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

BUNDLES = {
    "music.bundle": (b"m" * 3000, ["music"]),
    "icons.bundle": (b"i" * 1000, ["icons", "music"]),
    "graveyard.bundle": (b"g" * 5000, ["Graveyard"]),
    "crypt.bundle": (b"c" * 7000, ["Crypt"]),
    "test.bundle": (b"t" * 10, ["test"]),
    "broken.bundle": (b"b" * 100, ["broken"]),
    "gone.bundle": (b"x" * 100, ["gone"]),
}
LATE = {"late.bundle": (b"l" * 50, ["late"])}
state = {"version": "1", "requests": []}
lock = threading.Lock()


def catalog():
    entries = []
    bundles = dict(BUNDLES)
    if state["version"] != "1":
        bundles.update(LATE)
    for name, (data, labels) in bundles.items():
        digest = hashlib.sha256(b"tampered" if name == "broken.bundle" else data).hexdigest()
        entries.append({"Name": name, "Size": len(data), "Hash": digest, "Labels": labels})
    # An entry whose name would leave the cache folder is never fetched.
    entries.append({"Name": "../escape.bundle", "Size": 4, "Labels": ["music"]})
    return {"Version": state["version"], "Bundles": entries}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *arguments):
        pass

    def answer(self, status, payload):
        self.send_response(status)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def do_GET(self):
        path = self.path.lstrip("/")
        with lock:
            if path != "requests":
                state["requests"].append(path)
            if path == "catalog.json":
                return self.answer(200, json.dumps(catalog()).encode())
            if path == "catalog.hash":
                return self.answer(200, state["version"].encode())
            if path == "bump":
                state["version"] = "2"
                return self.answer(200, b"")
            if path == "requests":
                return self.answer(200, json.dumps(state["requests"]).encode())
            bundles = dict(BUNDLES, **LATE)
            if path in bundles and path != "gone.bundle":
                return self.answer(200, bundles[path][0])
        return self.answer(404, b"")


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
server.shutdown()
