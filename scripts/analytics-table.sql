CREATE DATABASE IF NOT EXISTS analytics;
CREATE TABLE IF NOT EXISTS analytics.events
(
    event_id   String,    -- 32 hex digits, unique per install and event
    install_id String,    -- 32 hex digits, made once per install
    session    UInt32,    -- the install's run number, from 1
    seq        UInt32,    -- the event's number in its session, from 1 (0: the uploader's own)
    event_time DateTime,  -- when the game reported it, UTC
    version    String,    -- the game's version
    platform   String,    -- linux, web
    service    String,    -- AppMetrica, Facebook (Uploader: events_dropped)
    name       String,    -- the report's name, as the layer reported it
    params     String     -- the report's parameters, JSON text, kept whole
)
ENGINE = ReplacingMergeTree()
PARTITION BY toYYYYMM(event_time)
ORDER BY (install_id, event_id);
