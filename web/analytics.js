// The page's side of the analytics upload (platform/upload/Uploader.cpp):
// one POST per batch with the browser's fetch, answered back to the game
// through Module._ec_upload_answered(id, status). A CORS "simple request"
// (POST, text/plain, no other header): ClickHouse's HTTP interface does not
// answer a preflight, so the page sends no Content-Encoding or Authorization
// (the body goes uncompressed; a user and password ride in the endpoint's
// query) and reads the answer thanks to add_http_cors_header=1. A keepalive
// request (page hidden, run ended) is finished by the browser even after the
// tab is closed. A request that takes longer than its bound is aborted.
Module.ecAnalyticsSend = function (id, url, body, keepalive, timeoutSeconds) {
  var answered = false;
  function answer(status) {
    if (answered) return;
    answered = true;
    if (Module._ec_upload_answered) Module._ec_upload_answered(id, status);
  }
  var abort = typeof AbortController !== 'undefined' ? new AbortController() : null;
  var timer = setTimeout(function () {
    if (abort) abort.abort();
    answer(0);
  }, timeoutSeconds * 1000);
  fetch(url, {
    method: 'POST',
    mode: 'cors',
    credentials: 'omit',
    keepalive: keepalive,
    headers: {'Content-Type': 'text/plain;charset=UTF-8'},
    body: body,
    signal: abort ? abort.signal : undefined,
  }).then(function (response) {
    // Read to its end: a body left unread is cancelled, and shows as a failed request.
    return response.text().then(function () {
      clearTimeout(timer);
      answer(response.status);
    });
  }).then(null, function () {
    clearTimeout(timer);
    answer(0);
  });
};
