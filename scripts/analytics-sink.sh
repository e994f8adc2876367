#!/usr/bin/env bash
# A local ClickHouse (Debian's clickhouse-server) on loopback with the
# analytics table (scripts/analytics-table.sql), for trying the upload and
# for the tests. Runs in the foreground until stopped (Ctrl-C, SIGTERM) and
# prints the endpoint to configure once the server answers (and stops with
# whoever started it):
#   endpoint: http://127.0.0.1:PORT/
#   ./scripts/analytics-sink.sh [--port N] [--dir DIR]
# --dir keeps the server's files there (default: a temporary folder, removed
# at the end). The "ingest" user may only reach the analytics database; its
# password is $EAR_CLINIC_ANALYTICS_PASSWORD when set (else none).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
port=8123
dir=""
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port="$2"; shift 2 ;;
    --dir) dir="$2"; shift 2 ;;
    *) echo "analytics-sink: unknown option $1 (use --port N, --dir DIR)" >&2; exit 2 ;;
  esac
done
"$here/install-deps.sh" analytics
server=/usr/sbin/clickhouse-server
[ -x "$server" ] || { echo "analytics-sink: $server is missing (clickhouse-server could not be installed)" >&2; exit 3; }
keep=1
if [ -z "$dir" ]; then dir="$(mktemp -d /tmp/ear-clinic-sink.XXXXXX)"; keep=0; fi
mkdir -p "$dir/data" "$dir/tmp" "$dir/user_files" "$dir/format_schemas"
dir="$(cd "$dir" && pwd)"
password=""
if [ -n "${EAR_CLINIC_ANALYTICS_PASSWORD:-}" ]; then
  password="<password_sha256_hex>$(printf %s "$EAR_CLINIC_ANALYTICS_PASSWORD" | sha256sum | cut -d' ' -f1)</password_sha256_hex>"
else
  password="<password></password>"
fi
cat > "$dir/users.xml" <<XML
<?xml version="1.0"?>
<yandex>
  <profiles>
    <default></default>
    <ingest><max_query_size>65536</max_query_size><max_execution_time>30</max_execution_time></ingest>
  </profiles>
  <users>
    <default><password></password><networks><ip>127.0.0.1</ip></networks><profile>default</profile><quota>default</quota></default>
    <ingest>$password<networks><ip>127.0.0.1</ip></networks><profile>ingest</profile><quota>default</quota>
      <allow_databases><database>analytics</database></allow_databases></ingest>
  </users>
  <quotas><default></default></quotas>
</yandex>
XML
cat > "$dir/config.xml" <<XML
<?xml version="1.0"?>
<yandex>
  <logger><level>warning</level><log>$dir/server.log</log><errorlog>$dir/server.err.log</errorlog></logger>
  <http_port>$port</http_port>
  <listen_host>127.0.0.1</listen_host>
  <path>$dir/data/</path>
  <tmp_path>$dir/tmp/</tmp_path>
  <user_files_path>$dir/user_files/</user_files_path>
  <format_schema_path>$dir/format_schemas/</format_schema_path>
  <users_config>$dir/users.xml</users_config>
  <default_profile>default</default_profile>
  <default_database>default</default_database>
  <mark_cache_size>67108864</mark_cache_size>
  <uncompressed_cache_size>67108864</uncompressed_cache_size>
  <mlock_executable>false</mlock_executable>
</yandex>
XML
"$server" --config-file="$dir/config.xml" >"$dir/server.out" 2>&1 &
pid=$!
stop() {
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ "$keep" = 1 ] || rm -rf "$dir"
}
trap stop EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
# A test runner that dies without stopping us (a timeout, a kill) leaves no server behind.
parent=$PPID
( while kill -0 "$parent" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 1; done; kill "$pid" 2>/dev/null ) &
url="http://127.0.0.1:$port/"
for _ in $(seq 300); do
  if curl -fsS -m 1 "${url}ping" >/dev/null 2>&1; then break; fi
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "analytics-sink: the server stopped at start:" >&2; tail -5 "$dir/server.err.log" "$dir/server.out" >&2 || true; exit 1
  fi
  sleep 0.1
done
# One statement per request: the HTTP interface takes no multi-statement text.
sed -e 's/--.*$//' "$here/analytics-table.sql" | tr '\n' ' ' | tr ';' '\n' | while read -r statement; do
  [ -z "${statement// /}" ] || curl -fsS -m 10 "$url" --data-binary "$statement" >/dev/null
done
echo "endpoint: $url"
wait "$pid"
