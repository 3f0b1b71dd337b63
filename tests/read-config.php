<?php
// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Orvane Config Builder developers
// Includes each config file given on the command line, the way the web site does, and prints
// every variable it assigns in hex, one per line, so that the test can compare bytes.
const VARIABLES = ['dbhost', 'dbname', 'dbusername', 'dbpassword',
                   'adminusername', 'adminpassword', 'addmemberpwrd', 'tblprefix'];

function readConfig(string $__file): array
{
    ob_start();
    include $__file;
    $__printed = ob_get_clean();
    if ($__printed !== '') {
        return ['OUTPUT ' . bin2hex($__printed)];
    }
    $scope = get_defined_vars();
    return array_map(fn($name) => isset($scope[$name]) ? bin2hex($scope[$name]) : 'UNSET',
                     VARIABLES);
}

foreach (array_slice($argv, 1) as $file) {
    echo implode("\n", readConfig($file)), "\n";
}
