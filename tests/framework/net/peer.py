"""An HTTP server on the loopback interface for the request tests.

It prints its plain port and its TLS port (whose certificate nobody trusts), and ends when its input is closed.
/echo answers with the request's method, headers and body as JSON; /slow answers after two seconds; /status/N
answers N with an empty body; /service/ok and /service/refused answer as the service interface does; /gzip
answers with a gzipped JSON body; /flaky fails the connection on every other request.
"""
import gzip
import json
import os
import ssl
import subprocess
import sys
import tempfile
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

requests_seen = {"flaky": 0}


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length else b""

    def answer(self, status, payload, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)

    def handle_any(self):
        body = self.body()
        if self.path.startswith("/slow"):
            time.sleep(2)
            return self.answer(200, b"{}")
        if self.path.startswith("/status/"):
            return self.answer(int(self.path.split("/")[2]), b"")
        if self.path.startswith("/service/ok"):
            return self.answer(200, json.dumps({"result": 5}).encode())
        if self.path.startswith("/service/headers"):
            return self.answer(200, json.dumps({"result": dict(self.headers.items())}).encode())
        if self.path.startswith("/service/refused"):
            error = {"type": 21, "code": "bad", "message": "Session bad"}
            return self.answer(500, json.dumps({"error": error}).encode())
        if self.path.startswith("/gzip"):
            return self.answer(200, gzip.compress(b'{"packed":true}'), [("Content-Encoding", "gzip")])
        if self.path.startswith("/flaky"):
            requests_seen["flaky"] += 1
            if requests_seen["flaky"] % 2 == 1:
                self.close_connection = True
                self.connection.shutdown(2)
                return
        if body[:2] == b"\x1f\x8b":
            body = gzip.decompress(body)
        echo = {"method": self.command, "path": self.path, "headers": dict(self.headers.items()),
                "body": body.decode("utf-8", "replace")}
        self.answer(200, json.dumps(echo).encode(), [("Content-Type", "application/json")])

    do_GET = do_POST = do_PUT = do_PATCH = do_DELETE = handle_any

    def log_message(self, *_):
        pass


def serve(server):
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server.server_address[1]


plain = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
secure = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
folder = tempfile.mkdtemp()
key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-days", "1",
                "-keyout", key, "-out", cert], check=True, capture_output=True)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
secure.socket = context.wrap_socket(secure.socket, server_side=True)

print(serve(plain), serve(secure), flush=True)
sys.stdin.read()
