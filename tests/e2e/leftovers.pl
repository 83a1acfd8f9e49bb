#!/usr/bin/perl
# leftovers.pl [--end SECONDS] NAME=VALUE: the processes whose environment
# holds NAME=VALUE (all that a test started carry its folders there), but this
# one and the processes it runs under; one "PID COMMAND" line each. With
# --end, those still there after SECONDS (time to end on their own) are
# named, then ended: SIGTERM, and SIGKILL two seconds later. Exits 1 when it
# names any.
use strict;
use warnings;
use Time::HiRes qw(sleep time);

my $grace;
if (@ARGV && $ARGV[0] eq '--end') {
    shift;
    $grace = shift;
}
@ARGV == 1 && $ARGV[0] =~ /=/ or die "usage: leftovers.pl [--end SECONDS] NAME=VALUE\n";
my $mark = $ARGV[0];

sub parent_of {
    open my $f, '<', "/proc/$_[0]/stat" or return 0;
    my $stat = <$f>;
    return $stat =~ /\) \S+ (\d+)/ ? $1 : 0;
}
my %mine;
for (my $p = $$; $p > 0; $p = parent_of($p)) { $mine{$p} = 1 }

# Zombies have no environment left to read: only live processes are found.
sub marked {
    my @found;
    opendir my $proc, '/proc' or die "no /proc: $!\n";
    for my $pid (grep { /^\d+$/ && !$mine{$_} } readdir $proc) {
        open my $f, '<', "/proc/$pid/environ" or next;
        local $/;
        my $env = <$f> // '';
        next unless grep { $_ eq $mark } split /\0/, $env;
        open my $c, '<', "/proc/$pid/cmdline" or next;
        (my $command = <$c> // '') =~ s/\0+$//;
        $command =~ tr/\0/ /;
        push @found, [$pid, $command];
    }
    return @found;
}

my @left = marked();
if (defined $grace) {
    my $deadline = time + $grace;
    while (@left && time < $deadline) {
        sleep 0.1;
        @left = marked();
    }
}
print "$_->[0] $_->[1]\n" for @left;
if (defined $grace && @left) {
    kill 'TERM', map { $_->[0] } @left;
    my $deadline = time + 2;
    sleep 0.1 while marked() && time < $deadline;
    kill 'KILL', map { $_->[0] } marked();
}
exit(@left ? 1 : 0);
