#include "serverschema.h"

namespace quillo::serverschema {
namespace {

// Version 1. Every shop's rows land in one table as the shop sent them, each
// revision once: the key is the shop, the shop's table, the row's id and its
// revision, so a batch sent again changes nothing. The views read the latest
// revision of each row and give the head office typed columns; the figures
// are the shop's own, summed at most, never priced again.
const char* const kVersion1 =
    "CREATE TABLE shops ("
    " shop_id uuid PRIMARY KEY,"
    " first_seen timestamptz NOT NULL DEFAULT now(),"
    " last_seen timestamptz NOT NULL DEFAULT now(),"
    " last_seq bigint NOT NULL DEFAULT 0);"
    "CREATE TABLE shop_rows ("
    " shop_id uuid NOT NULL REFERENCES shops (shop_id),"
    " table_name text NOT NULL,"
    " row_id text NOT NULL,"
    " revision bigint NOT NULL,"
    " seq bigint NOT NULL,"
    " payload jsonb NOT NULL,"
    " queued_at timestamptz NOT NULL,"
    " received_at timestamptz NOT NULL DEFAULT now(),"
    " PRIMARY KEY (shop_id, table_name, row_id, revision));"
    "CREATE INDEX shop_rows_in_order ON shop_rows (shop_id, seq);"
    "CREATE VIEW latest_rows AS"
    " SELECT DISTINCT ON (shop_id, table_name, row_id)"
    "  shop_id, table_name, row_id, revision, seq, payload, queued_at, received_at"
    " FROM shop_rows ORDER BY shop_id, table_name, row_id, revision DESC;"
    // Moments: the shop's local text with its offset, and the instant
    // beside it as a timestamp, which is what to sort and compare by.
    "CREATE VIEW periods AS"
    " SELECT shop_id, row_id AS period_id, revision, (payload->>'seq')::integer AS seq,"
    "  payload->>'opened_at' AS opened_at, payload->>'closed_at' AS closed_at,"
    "  to_timestamp((payload->>'opened_at_utc')::bigint) AS opened_utc,"
    "  to_timestamp((payload->>'closed_at_utc')::bigint) AS closed_utc"
    " FROM latest_rows WHERE table_name = 'periods';"
    "CREATE VIEW shifts AS"
    " SELECT shop_id, row_id AS shift_id, revision,"
    "  payload->>'period_id' AS period_id, (payload->>'slot')::integer AS slot,"
    "  payload->>'name' AS name, payload->>'kind' AS kind,"
    "  payload->>'clock_in' AS clock_in, payload->>'clock_out' AS clock_out,"
    "  payload->>'rounded_in' AS rounded_in, payload->>'rounded_out' AS rounded_out,"
    "  to_timestamp((payload->>'clock_in_utc')::bigint) AS clock_in_utc,"
    "  to_timestamp((payload->>'clock_out_utc')::bigint) AS clock_out_utc,"
    "  (payload->>'unit_in')::integer AS unit_in, (payload->>'unit_out')::integer AS unit_out,"
    "  (payload->>'minutes')::numeric AS minutes, (payload->>'days')::numeric AS days,"
    "  (payload->>'open')::integer = 1 AS open,"
    "  (payload->>'over_long')::integer = 1 AS over_long,"
    "  (payload->>'corrected')::integer = 1 AS corrected,"
    "  (payload->>'withdrawn')::integer = 1 AS withdrawn,"
    "  payload->>'changed_at' AS changed_at"
    " FROM latest_rows WHERE table_name = 'shifts';"
    "CREATE VIEW corrections AS"
    " SELECT shop_id, row_id AS correction_id, payload->>'shift_id' AS shift_id,"
    "  (payload->>'seq')::integer AS seq, payload->>'at' AS at,"
    "  to_timestamp((payload->>'at_utc')::bigint) AS at_utc,"
    "  payload->>'what' AS what, payload->>'old' AS old_value,"
    "  payload->>'new' AS new_value, payload->>'reason' AS reason"
    " FROM latest_rows WHERE table_name = 'corrections';"
    // Each shop's open period with what its shifts add up to per employee
    // (named as at the latest clock-in), the shop's booked minutes and days
    // as they stand.
    "CREATE VIEW open_periods AS"
    " SELECT p.shop_id, p.period_id, p.opened_at, p.opened_utc, s.slot,"
    "  (array_agg(s.name ORDER BY s.clock_in_utc DESC NULLS LAST))[1] AS name,"
    "  coalesce(sum(s.minutes), 0) AS minutes, coalesce(sum(s.days), 0) AS days,"
    "  count(*) FILTER (WHERE s.open) AS open_shifts"
    " FROM periods p LEFT JOIN shifts s"
    "  ON s.shop_id = p.shop_id AND s.period_id = p.period_id AND NOT s.withdrawn"
    " WHERE p.closed_at IS NULL"
    " GROUP BY p.shop_id, p.period_id, p.opened_at, p.opened_utc, s.slot;"
    // The pay sheets of the closed periods as each shop computed them, its
    // premium yen among them, every shop's beside the others' by the
    // period's start; sheet holds every figure of the row.
    "CREATE VIEW pay_sheets AS"
    " SELECT r.shop_id, r.payload->>'period_id' AS period_id, p.opened_at, p.closed_at,"
    "  p.opened_utc, (r.payload->>'slot')::integer AS slot, r.payload->>'name' AS name,"
    "  r.payload->>'days' AS days, r.payload->>'hours' AS hours, r.payload->>'wage' AS wage,"
    "  r.payload->>'pay' AS pay, r.payload->>'transport' AS transport,"
    "  r.payload->>'total' AS total,"
    "  (r.payload->>'labour_pay')::integer = 1 AS labour_pay,"
    "  (r.payload->>'worked_minutes')::integer AS worked_minutes,"
    "  (r.payload->>'overtime_minutes')::integer AS overtime_minutes,"
    "  (r.payload->>'late_night_minutes')::integer AS late_night_minutes,"
    "  (r.payload->>'holiday_minutes')::integer AS holiday_minutes,"
    "  (r.payload->>'base_yen')::bigint AS base_yen,"
    "  (r.payload->>'late_night_yen')::bigint AS late_night_yen,"
    "  (r.payload->>'overtime_yen')::bigint AS overtime_yen,"
    "  (r.payload->>'over_sixty_yen')::bigint AS over_sixty_yen,"
    "  (r.payload->>'holiday_yen')::bigint AS holiday_yen,"
    "  (r.payload->>'late_night_yen')::bigint + (r.payload->>'overtime_yen')::bigint"
    "   + (r.payload->>'over_sixty_yen')::bigint + (r.payload->>'holiday_yen')::bigint"
    "   AS premium_yen,"
    "  (r.payload->>'pay_yen')::bigint AS pay_yen,"
    "  (r.payload->>'transport_yen')::bigint AS transport_yen,"
    "  (r.payload->>'total_yen')::bigint AS total_yen,"
    "  r.payload AS sheet"
    " FROM latest_rows r LEFT JOIN periods p"
    "  ON p.shop_id = r.shop_id AND p.period_id = r.payload->>'period_id'"
    " WHERE r.table_name = 'pay_sheets';";

} // namespace

const QList<const char*>& steps() {
    static const QList<const char*> all = {kVersion1};
    return all;
}

} // namespace quillo::serverschema
