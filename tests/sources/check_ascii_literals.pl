#!/usr/bin/perl
# Fails when engine code holds a non-ASCII byte outside comments and u8"" literals: such a
# narrow literal would reach the engine as UTF-8 instead of Shift-JIS. Japanese texts belong in
# src/ShiftJisTexts.txt.
use strict;
use warnings;
use File::Find;

my $bad = 0;
find(sub {
    return unless /\.(cpp|h)$/;
    my $path = $File::Find::name;
    open(my $in, '<', $_) or die "$path: $!";
    while (my $line = <$in>) {
        $line =~ s/u8"(?:[^"\\]|\\.)*"//g;
        $line =~ s/^((?:[^"\/]|"(?:[^"\\]|\\.)*"|\/(?!\/))*)\/\/.*$/$1/;
        if ($line =~ /[^\x00-\x7F]/) {
            print "$path:$.: non-ASCII text outside a comment or u8 literal\n";
            $bad = 1;
        }
    }
    close($in);
}, $ARGV[0]);
exit $bad;
