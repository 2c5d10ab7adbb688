// Under node the tests see the real environment (emscripten's programs start from a made-up
// one), so scripts/test-env's own data and cache folders reach them.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var k in process.env) ENV[k] = process.env[k];
});
