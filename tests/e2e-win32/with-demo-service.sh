#!/usr/bin/env bash
# Runs a command while the demo download service (a Linux program) listens on
# a free loopback port:
#   with-demo-service.sh SERVICE COMMAND [ARGUMENTS...]
# The command finds in its environment the service's two base URLs, the demo
# school's identifier and password, the demo package the service serves, and
# the folder of its items as bsdtar extracts them (a ZIP reader other than
# ours), and the service's request log, each written as Wine's drive Z:
# shows them. The service is stopped when the command ends.
set -euo pipefail

service=$1
shift
work=$(mktemp -d)
service_pid=
stop() {
    if [ -n "$service_pid" ]; then
        kill "$service_pid" 2>/dev/null || true
        wait "$service_pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap stop EXIT
# A time limit's signal ends the script through its exit trap too.
trap 'exit 143' TERM INT

"$service" --write-package "$work/sendara.zip"
mkdir "$work/items"
# The package's one name without the UTF-8 flag is in code page 850.
LC_ALL=C.UTF-8 bsdtar --options zip:hdrcharset=CP850 -xf "$work/sendara.zip" -C "$work/items"

# Slowed so that the download spans many progress events, as on a real line.
mkfifo "$work/banner"
"$service" --port 0 --rate 2048 >"$work/banner" &
service_pid=$!
exec 3<"$work/banner"
banner=
while IFS= read -r line <&3; do
    banner+="$line"$'\n'
    [[ $line == "Demo credentials:"* ]] && break
done
pattern='sign-in and invoice: (http://[^[:space:]]+).*package: +(http://[^[:space:]]+)sendara\.zip'
pattern+='.*identifier ([^[:space:]]+) +password ([^[:space:]]+)'
if ! [[ $banner =~ $pattern ]]; then
    echo "with-demo-service.sh: the demo service printed no address: $banner" >&2
    exit 1
fi
# The rest of what the service prints is its request log, one line a request.
cat <&3 >"$work/requests.log" &
export SENDARA_DEMO_REQUEST_LOG="Z:${work//\//\\}\\requests.log"
export SENDARA_DEMO_SERVICE_URL=${BASH_REMATCH[1]}
export SENDARA_DEMO_PACKAGE_URL=${BASH_REMATCH[2]}
export SENDARA_DEMO_IDENTIFIER=${BASH_REMATCH[3]}
export SENDARA_DEMO_PASSWORD=${BASH_REMATCH[4]}
export SENDARA_DEMO_PACKAGE="Z:${work//\//\\}\\sendara.zip"
export SENDARA_DEMO_ITEMS="Z:${work//\//\\}\\items"

"$@"
