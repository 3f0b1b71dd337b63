<?php
// +--------------------------------------+
// |     Orvane (c) 2005-2026 Orvane Team |
// |     https://www.orvane.example       |
// |     Written by the Orvane developers |
// +--------------------------------------+

/*

          READ ALL!!! **IMPORTANT** 

Fill inside the quotes the necessary information,
Database Host name, Database Name, Database
Username, Database Password and Database tables
prefix. Leave ov_ as table prefix for default.

-- For Passwords:

"$adminusername" is the username of the admin panel
you may use the personal username.
"$adminpassword" is the password of the admin panel
you may use the personal password.

"$addmemberpwrd" is the password of the Add Member
page, this cannot be your personal password because
you will give this password to all members of your
clan so they can register in the orvane...

NEVER leave default passwords and username, admin
tobex and joinclub...

Passwords are hidden from everyone, no one can see
them just you! Unless someone else have access to
view this file.

*/

$dbhost     = "localhost";   // You database host;
$dbname     = "orvanedb"; // Your database name;
$dbusername = "root";            // Your database username;
$dbpassword = "";            // Your database password (safe);

$adminusername = "admin";    // Admin Panel username (read above)
$adminpassword = "";    // Admin Panel password (read above)

$addmemberpwrd = ""; // Add Member Page password (read above)

$tblprefix  = "ov_";         //Table prefix.

?>
