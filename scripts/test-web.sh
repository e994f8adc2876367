#!/usr/bin/env bash
# Builds the web version (./scripts/web.sh) and runs its tests in headless
# Chromium (tests/web, Node's test runner with puppeteer-core from npm;
# Debian's chromium, no browser is downloaded).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/web.sh
./scripts/install-deps.sh analytics || echo "test-web.sh: clickhouse-server could not be installed; the page's upload test will skip" >&2
cd tests/web
# The npm package only: puppeteer-core never downloads a browser.
npm ci --no-audit --no-fund --loglevel=error
node --test --test-concurrency=1 --test-timeout=600000
