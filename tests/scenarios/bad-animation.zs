# A damaged animation stops the start-up with an error naming the file.
#@ put 4.boa this is not an animation
#@ exit 1
#@ match ^error .*4\.boa
wait 10
