# Reads a form body the way a server's Python stack would and prints what it finds, each field
# as hex so any byte survives: "urlencoded FILE" prints "name value" per pair (urllib.parse);
# "multipart BOUNDARY FILE" prints "name filename payload headers" per part (the email package),
# where headers counts the part's header lines.
import email.parser
import sys
import urllib.parse


def hexed(text):
    return (text or "").encode("latin-1").hex() or "-"


mode = sys.argv[1]
if mode == "urlencoded":
    body = open(sys.argv[2], "rb").read().decode("latin-1")
    for name, value in urllib.parse.parse_qsl(body, keep_blank_values=True, encoding="latin-1"):
        print(hexed(name), hexed(value))
else:
    boundary = sys.argv[2]
    body = open(sys.argv[3], "rb").read()
    head = ("Content-Type: multipart/form-data; boundary=\"%s\"\r\n\r\n" % boundary).encode()
    # Read as Latin-1 text, one character per byte, so header bytes past ASCII come back as sent.
    message = email.parser.Parser().parsestr((head + body).decode("latin-1"))
    for part in message.get_payload():
        name = part.get_param("name", header="content-disposition")
        filename = part.get_param("filename", header="content-disposition")
        print(hexed(name), hexed(filename), hexed(part.get_payload()), len(part.keys()))
