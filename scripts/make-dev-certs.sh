#!/usr/bin/env bash
# Makes the local development certificate authority and the server certificate
# it signs. Safe to run again: whatever already exists is kept, so builds that
# compiled the authority in keep trusting it.
#
#   scripts/make-dev-certs.sh [DIR]     (default: <repo>/.dev-certs)
#
# DIR/ca.pem, DIR/ca.key          the development authority (trusted by the
#                                  client's builds through NORVIK_TRUSTED_CA)
# DIR/server.pem, DIR/server.key  the server certificate for localhost,
#                                  127.0.0.1 and ::1
# DIR/update.key, DIR/update-public.pem  the development key pair that signs
#                                  release statements (Ed25519)
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
dir="${1:-$repo/.dev-certs}"
mkdir -p "$dir"
umask 077

ca_pem="$dir/ca.pem"
ca_key="$dir/ca.key"
srv_pem="$dir/server.pem"
srv_key="$dir/server.key"

if [[ ! -s "$ca_key" || ! -s "$ca_pem" ]]; then
  if [[ -s "$ca_pem" || -s "$ca_key" ]]; then
    echo "make-dev-certs: $dir holds only half of the authority; remove ca.pem/ca.key and run again" >&2
    exit 1
  fi
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
    -keyout "$ca_key" -out "$ca_pem" -days 3650 -sha256 \
    -subj "/O=Norvik Keral development/CN=Norvik Keral development CA" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
    -addext "keyUsage=critical,keyCertSign,cRLSign" \
    -addext "subjectKeyIdentifier=hash" 2>/dev/null
  # A new authority invalidates any server certificate signed by an old one.
  rm -f "$srv_pem" "$srv_key"
  echo "make-dev-certs: created the development authority $ca_pem"
fi

if [[ ! -s "$srv_key" || ! -s "$srv_pem" ]]; then
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  cat > "$tmp/ext.cnf" <<'CNF'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1
subjectKeyIdentifier=hash
authorityKeyIdentifier=keyid
CNF
  openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes \
    -keyout "$tmp/server.key" -out "$tmp/server.csr" \
    -subj "/O=Norvik Keral development/CN=localhost" 2>/dev/null
  # 825 days: the longest validity that every TLS stack still accepts for a
  # server certificate.
  openssl x509 -req -in "$tmp/server.csr" -CA "$ca_pem" -CAkey "$ca_key" \
    -CAcreateserial -CAserial "$tmp/ca.srl" -days 825 -sha256 \
    -extfile "$tmp/ext.cnf" -out "$tmp/server.pem" 2>/dev/null
  mv "$tmp/server.key" "$srv_key"
  mv "$tmp/server.pem" "$srv_pem"
  echo "make-dev-certs: created the server certificate $srv_pem"
fi

chmod 600 "$ca_key" "$srv_key"
chmod 644 "$ca_pem" "$srv_pem"

# The development key pair that signs release statements (dev_server/src/publish.js
# signs with the private half; the dev and bench builds bake in the public half).
upd_key="$dir/update.key"
upd_pub="$dir/update-public.pem"
if [[ ! -s "$upd_key" ]]; then
  openssl genpkey -algorithm ed25519 -out "$upd_key" 2>/dev/null
  rm -f "$upd_pub"
  echo "make-dev-certs: created the development update key $upd_key"
fi
if [[ ! -s "$upd_pub" ]]; then
  openssl pkey -in "$upd_key" -pubout -out "$upd_pub"
fi
chmod 600 "$upd_key"
chmod 644 "$upd_pub"
