// Runs inside cupidora.js before the program starts (linked with --pre-js): the data folder is read
// from IndexedDB first, so the save store finds its file where it left it (web/library.js).
Module['preRun'] = [].concat(Module['preRun'] || [], [function () { CupidoraPage.mountDataFolder(); }]);
